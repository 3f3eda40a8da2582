#pragma once
#include <memory>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "liveops/shop/ShopModel.h"

class GoodsItem;

inline const engine::TemplatePath kShopItemTemplate("UI/Items/ShopItem");

// One offer: the goods, the discount, the name in its quality colour, the count, the full and the
// discounted price (red while the player is short), and the buy button or the bought mark.
class ShopItem : public PooledCell {
 public:
  GoodsItem* goodsItem = nullptr;
  engine::Text* dcTxt = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Text* priceTxt = nullptr;
  engine::Text* dcPriceTxt = nullptr;
  engine::Button* buyBtn = nullptr;
  engine::Node* boughtMark = nullptr;
  std::shared_ptr<ShopVo> vo;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown, it redraws on every wallet change.
  void OnEnable() override;
  void OnDisable() override;
  void SetData(std::shared_ptr<ShopVo> data);
  void Refresh();
  // Buys when the player holds the price.
  void OnClickBuy();
};

// The discount offers with the refresh countdown and the advert refresh.
class NormalShopList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  engine::Text* timeTxt = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Button* refreshBtn = nullptr;
  CellList<ShopItem> cellList{ResourceType::Root, kShopItemTemplate};
  float time = 0;  // seconds to the next automatic refresh, counted down per frame

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  // One cell per discount offer, in order.
  void Refresh();
  // The countdown and the advert refreshes left today.
  void UpdateHeader();
  // After the alert and an advert, draws new discount offers (four times a day).
  void OnClickRefresh();
};

// The view meant for the privilege offers: it draws nothing.
class PrivilegeShopList : public engine::Behaviour, public engine::Bindable {
 public:
  void Bind(engine::Binder&) override {}
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() {}
};

// The shop window: the discount list and a close button.
class ShopWindow : public engine::Behaviour, public engine::Bindable {
 public:
  NormalShopList* normalList = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;
};
