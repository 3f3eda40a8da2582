#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "growth/stones/StoneSlot.h"

// What the four upgrade windows share: the record's widget, this level's stats on the left and
// the next level's on the right, the cost line and the upgrade button, and a close button.
class UIStone : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* leftTxt = nullptr;
  engine::Text* rightTxt = nullptr;
  engine::Button* btn = nullptr;
  engine::Text* costTxt = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;

  void UpdateView() {
    UpdateAttr();
    UpdateCost();
  }
  // Both stat texts; nothing without a record.
  virtual void UpdateAttr() = 0;
  // The cost line and the button.
  virtual void UpdateCost() = 0;
  // The upgrade button: one level up, then a redraw and the level-up sound; a refusal does
  // nothing at all.
  virtual void OnClick() = 0;

 protected:
  static void PlayUpLevel();
};

template <class Slot, class Vo>
class UIStoneOf : public UIStone {
 public:
  Slot* item = nullptr;
  std::shared_ptr<Vo> vo;

  void Bind(engine::Binder& b) override {
    UIStone::Bind(b);
    b.Bind("item", item);
  }
  void SetData(std::shared_ptr<Vo> record) {
    vo = std::move(record);
    item->SetData(vo);
    UpdateAttr();
    UpdateCost();
  }
  void OnClick() override {
    if (!item->vo || !item->vo->UpLevel()) return;
    UpdateAttr();
    UpdateCost();
    PlayUpLevel();
  }
};

class UIAtkStone : public UIStoneOf<AtkStone, AtkStoneVo> {
 public:
  void OnDestroy() override;
  void UpdateAttr() override;
  void UpdateCost() override;
};

class UIDefStone : public UIStoneOf<DefStone, DefStoneVo> {
 public:
  void OnDestroy() override;
  void UpdateAttr() override;
  void UpdateCost() override;
};

class UILifeStone : public UIStoneOf<LifeStone, LifeStoneVo> {
 public:
  void OnDestroy() override;
  void UpdateAttr() override;
  void UpdateCost() override;
};

class UIGbadge : public UIStoneOf<Gbadge, GbadgeVo> {
 public:
  // Redrawn each time it is shown.
  void OnEnable() override;
  void OnDestroy() override;
  void UpdateAttr() override;
  void UpdateCost() override;
};
