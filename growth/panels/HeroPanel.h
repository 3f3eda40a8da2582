#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/JXEventType.h"
#include "framework/ui/CellList.h"
#include "growth/equipment/EquipItem.h"
#include "growth/equipment/EquipVo.h"
#include "growth/mystery/MysteryItem.h"
#include "growth/mystery/MysteryVo.h"

class AtkStone;
class DefStone;
class Gbadge;
class LifeStone;
class Progress;

// The template of the panel.
inline const engine::TemplatePath kHeroPanelTemplate("UI/Panel/HeroPanel");

// The hero panel: the equipment view and, from hero level 40, the mystery view. Shown, it
// starts on the equipment view.
class HeroPanel : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t MYSTERY_LV = 40;

  engine::Node* equipView = nullptr;
  engine::Node* mysteryView = nullptr;
  engine::Button* tab1 = nullptr;
  engine::Button* tab2 = nullptr;
  engine::Button* closeBtn = nullptr;

  // 1 the equipment view; 2 the mystery view, or below hero level 40 the lock alert; else nothing.
  void OpenSubView(int32_t index);
  // Exactly the given view is shown.
  void Select(engine::Node* view);
  void Close();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};

// One worn slot of the panel: the cell of the item worn in the slot type (or nothing) and the
// red dot of a better wearable item in the bag. While shown it passes on its cell's taps.
template <class Self, class Cell, class Vo>
class HeroSlot : public PooledCell {
 public:
  JXEventType<Self*> Event_OnClick;
  int32_t type = 0;  // slot type, from the template
  Cell* item = nullptr;
  bool redPoint = false;
  std::shared_ptr<Vo> vo;

  // Shows the item; unless it is another player's, the red dot follows the bag's best item.
  void SetData(std::shared_ptr<Vo> data) {
    vo = std::move(data);
    item->SetData(vo);
    if (vo && vo->other) return;
    redPoint = Best() != nullptr;
    item->ShowRed(redPoint);
  }
  const std::shared_ptr<Vo>& GetData() const { return vo; }
  void OnClick(Cell*) { Event_OnClick.Invoke(static_cast<Self*>(this)); }

  void Bind(engine::Binder& b) override {
    b.Bind("item", item);
    b.Value("type", type);
  }
  void Awake() override { item->menuType = 1; }
  void OnEnable() override { item->Event_OnClick.Add(this, &HeroSlot::OnClick); }
  // Hidden, it also drops every subscriber of its own click event.
  void OnDisable() override {
    item->Event_OnClick.Remove(this, &HeroSlot::OnClick);
    Event_OnClick.Clear();
  }

 protected:
  virtual std::shared_ptr<Vo> Best() const = 0;
};

class HeroEquip : public HeroSlot<HeroEquip, EquipItem, EquipVo> {
 protected:
  std::shared_ptr<EquipVo> Best() const override;
};

// The equipment view: the player's name, level, experience and stats, the eight worn slots
// with wear-all, the stones and the badge by hero level, and the skill and talent buttons.
// Its subscriptions live while it is shown.
class UIHeroEquip : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t STONE_LV = 30;  // life and defence stones
  static constexpr int32_t GBADGE_LV = 40;
  static constexpr int32_t ATK_STONE_LV = 41;

  std::array<HeroEquip*, 8> equips{};
  engine::Text* nameTxt = nullptr;
  engine::Text* levelTxt = nullptr;
  engine::Text* leftTxt = nullptr;
  engine::Text* rightTxt = nullptr;
  engine::Text* h_leftTxt = nullptr;
  engine::Text* h_rightTxt = nullptr;
  engine::Button* bestBtn = nullptr;
  engine::Node* bestRed = nullptr;
  LifeStone* lifeStone = nullptr;
  DefStone* defStone = nullptr;
  AtkStone* atkStone1 = nullptr;
  AtkStone* atkStone2 = nullptr;
  AtkStone* atkStone3 = nullptr;
  AtkStone* atkStone4 = nullptr;
  Gbadge* gbadge = nullptr;
  engine::Button* rankBtn = nullptr;  // optional; nothing reads them
  engine::Button* reinBtn = nullptr;
  Progress* expBar = nullptr;
  engine::Node* heroFigure = nullptr;  // optional
  engine::Button* skillBtn = nullptr;
  engine::Button* talentBtn = nullptr;

  void UpdateView();
  void UpdateAttr();
  void OnClickEquip(HeroEquip* slot);
  void OnSelectEquip(std::shared_ptr<EquipVo> item);
  void OnClickBestAll();
  void OnClick_Skill();
  void OnClick_Talent();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

class HeroMystery : public HeroSlot<HeroMystery, MysteryItem, MysteryVo> {
 public:
  // The template's press sound.
  void OnClickUp();
  // Change handlers left empty: the view redraws the slot.
  void UpdateData(std::shared_ptr<MysteryVo>) {}
  void GoodsChange() {}

 protected:
  std::shared_ptr<MysteryVo> Best() const override;
};

// The mystery view: the eight worn mystery slots with wear-all, the marker on the build button
// (which opens the bag's mystery tab) while the bag holds enough silver ore for a build, and the daily box (one free
// opening a day, up to eight more by advert, each 120 s after the previous opening). Its subscriptions live while it is
// shown; the box label follows the clock every second.
class UIHeroMystery : public engine::Behaviour, public engine::Bindable {
 public:
  std::array<HeroMystery*, 8> mysteries{};
  engine::Button* bestBtn = nullptr;
  engine::Node* bestRed = nullptr;
  engine::Text* boxTxt = nullptr;
  engine::Button* boxBtn = nullptr;
  engine::Node* makeRed = nullptr;
  engine::Node* boxRed = nullptr;
  engine::Button* makeBtn = nullptr;

  void UpdateView();
  void OnTimer();
  void GoodsChange();
  void OnClickMagic(HeroMystery* slot);
  void OnSelectMystery(std::shared_ptr<MysteryVo> item);
  void OnClickBestAll();
  void OnClickOpenBox();
  void OnClickMake();
  void DataChangeEvent();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
