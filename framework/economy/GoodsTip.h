#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/GoodsVo.h"

// The goods tooltip on the tip layer: name, picture and description of one stack. Shown from
// the bag (menu type 1) it can also use boxes, mystery boxes and voucher packs in a chosen
// quantity. One instance, created on first use and kept.
class GoodsTip : public engine::Behaviour, public engine::Bindable {
 public:
  // Goods types the tip can use.
  static constexpr int32_t BOX_TYPE = 200;
  static constexpr int32_t MYSTERY_BOX_TYPE = 300;
  static constexpr int32_t VOUCHER_TYPE = 900;
  static constexpr int64_t MAX_USE = 200;  // boxes used at most at once

  static inline GoodsTip* ist = nullptr;
  static inline int32_t menuType = 0;  // of the last Show
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    ist = nullptr;
    menuType = 0;
  });

  engine::Text* goodsName = nullptr;
  engine::Image* goodsPic = nullptr;
  engine::Image* colorBg = nullptr;
  engine::Image* nameBg = nullptr;
  engine::Text* msg = nullptr;  // description
  engine::Button* useBtn = nullptr;
  engine::Node* numArea = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Button* addBtn = nullptr;
  engine::Button* reduceBtn = nullptr;
  engine::Button* closeBtn = nullptr;  // may be left out
  engine::Node* TipsContainer = nullptr;  // outer frame; may be left out
  engine::LayoutGroup* TipsContent = nullptr;  // inner content
  std::shared_ptr<GoodsVo> vo;
  int64_t useNum = 0;

  // Fills and shows the tip; nothing is shown for no stack.
  static void Show(std::shared_ptr<GoodsVo> vo, int32_t mtype);

  void OnClickUse();
  void OnClickIncrease();
  void OnClickReduce();
  void Hide();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static bool Usable(int32_t type);
  int32_t Type() const;
  void Fill();
};
