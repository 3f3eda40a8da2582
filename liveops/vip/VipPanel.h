#pragma once
#include <cstdint>
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "liveops/vip/VipModel.h"

inline const engine::TemplatePath kVipRechargeItemTemplate("UI/Items/VipRechargeItem");

// One voucher exchange offer: name, gems, price, and whether (or when) its free exchange comes.
class VipRechargeItem : public PooledCell {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* gemTxt = nullptr;
  engine::Text* rmbTxt = nullptr;
  engine::Text* freeTxt = nullptr;
  engine::Image* icon = nullptr;
  engine::Node* advIcon = nullptr;
  engine::Node* red = nullptr;
  engine::Button* exchangeBtn = nullptr;
  std::shared_ptr<VipRechargeVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown, the free text follows the shared one-second timer.
  void OnEnable() override;
  void OnDisable() override;
  void SetData(std::shared_ptr<VipRechargeVo> data);
  void OnTimer();
  // Free when its time has come (after an advert when the row asks for one); otherwise an
  // alert offers the paid exchange.
  void OnClickExchange();
};

// The exchange view: one cell per offer, refreshed on the bag, wallet and VIP events while shown.
class VipRechargeList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  CellList<VipRechargeItem> cellList{ResourceType::Root, kVipRechargeItemTemplate};

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();
};

// The benefits of one VIP level.
class VipRewardItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* levelTxt = nullptr;
  engine::Text* descTxt = nullptr;

  void Bind(engine::Binder& b) override;
  void SetData(const VipRewardVo& vo);
};

// The level view: the player's level, points and advert-free state, a browser over the levels'
// benefits (pages 0 to 20), the state refresh and the card-code field.
class VipRewardList : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t MAX_PAGE = 20;

  engine::Text* levelTxt = nullptr;
  engine::Text* rmbTxt = nullptr;
  engine::Text* cardTxt = nullptr;
  VipRewardItem* rewardItem = nullptr;
  engine::Button* nextBtn = nullptr;
  engine::Button* prevBtn = nullptr;
  engine::Button* refreshBtn = nullptr;
  engine::Button* cardBtn = nullptr;
  engine::InputField* codeInput = nullptr;
  int32_t currentNum = 0;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  void OnClickNext();
  void OnClickPrev();
  void OnClickRefresh();
  void OnClickCard();
};

// The VIP panel: the exchange view, the VIP daily task view and the level view, one at a time.
class VipPanel : public engine::Behaviour, public engine::Bindable {
 public:
  VipRechargeList* rechargeView = nullptr;
  engine::Node* taskView = nullptr;
  VipRewardList* vipView = nullptr;
  engine::Button* rechargeBtn = nullptr;
  engine::Button* taskBtn = nullptr;
  engine::Button* vipBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown, it starts on the exchange view.
  void OnEnable() override;
  void OnDestroy() override;
  // 1 exchange, 2 tasks, 3 levels; any other index changes nothing.
  void OpenSubView(int32_t index);
  void Select(engine::Node* view);
};

// The tip that explains the advert rule and shows today's advert count.
class FreeAdv : public engine::Behaviour, public engine::Bindable {
 public:
  static inline FreeAdv* ist = nullptr;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { ist = nullptr; });  // between tests

  engine::Text* msgTxt = nullptr;
  engine::Node* rewardMark = nullptr;
  engine::Button* refreshBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  // The tip, created once under the top layer; null when it cannot be made.
  static FreeAdv* Ist();
  static void Show();
  void SetData();
  // Asks the server for today's count again and redraws.
  void OnClick();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;
};
