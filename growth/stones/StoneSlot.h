#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/Describable.h"
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/stones/AtkStoneModel.h"
#include "growth/stones/DefStoneModel.h"
#include "growth/stones/GbadgeModel.h"
#include "growth/stones/LifeStoneModel.h"

// The templates of the four slot widgets.
inline const engine::TemplatePath kAtkStoneSlotTemplate("UI/Items/AtkStone");
inline const engine::TemplatePath kDefStoneSlotTemplate("UI/Items/DefStone");
inline const engine::TemplatePath kLifeStoneSlotTemplate("UI/Items/LifeStone");
inline const engine::TemplatePath kGbadgeSlotTemplate("UI/Items/Gbadge");

// What the four slot widgets share: the frame, the name with the level, and the red dot shown
// while the record may level up. A press opens the kind's upgrade window.
class StoneSlot : public PooledCell, public engine::Describable {
 public:
  engine::Image* colorBg = nullptr;
  engine::Image* pic = nullptr;
  engine::Text* nameTxt = nullptr;
  engine::Text* stren = nullptr;  // always empty
  engine::Node* red = nullptr;
  bool showName = true;
  bool showUpTip = false;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void UpdateView();
  // The red dot (and for the defence and life stones the hint bubble) when `on` and showUpTip;
  // nothing for another player's record.
  void ShowRed(bool on);
  virtual void OnClick() = 0;
  // Hiding also forgets the record.
  void SetIsHide(bool value) override;
  // The name with the level, or nothing without a record.
  std::string Describe() const override;

 protected:
  virtual bool HasRecord() const = 0;
  virtual bool IsOther() const = 0;
  virtual int32_t Level() const = 0;
  virtual int32_t CheckUp() const = 0;
  virtual std::string Name() const = 0;
  // The attack stone shows its row's icon; the others keep the template's.
  virtual void ShowIcon(bool shown) {}
  virtual bool HintBubble() const { return false; }
  virtual void Subscribe() = 0;
  virtual void Unsubscribe() = 0;
  virtual void Forget() = 0;
};

// A slot widget of one record kind, redrawn by its model's change event while shown.
template <class Vo, class Model>
class StoneSlotOf : public StoneSlot {
 public:
  std::shared_ptr<Vo> vo;

  void SetData(std::shared_ptr<Vo> record) {
    vo = std::move(record);
    UpdateView();
  }
  const std::shared_ptr<Vo>& GetData() const { return vo; }
  // The change event: a record of the same level (and type) as the one shown is taken and drawn.
  void UpdateData(std::shared_ptr<Vo> record) {
    if (!record || !vo || !Same(*record, *vo)) return;
    vo = std::move(record);
    UpdateView();
  }

 protected:
  virtual bool Same(const Vo& a, const Vo& b) const { return a.level == b.level; }
  bool HasRecord() const override { return vo != nullptr; }
  bool IsOther() const override { return vo && vo->other; }
  int32_t Level() const override { return vo ? vo->level : 0; }
  int32_t CheckUp() const override { return vo ? vo->Check_Up() : 1; }
  void Subscribe() override { Model::event_updateVo.Add(this, &StoneSlotOf::UpdateData); }
  void Unsubscribe() override { Model::event_updateVo.Remove(this, &StoneSlotOf::UpdateData); }
  void Forget() override { vo.reset(); }
};

class AtkStone : public StoneSlotOf<AtkStoneVo, AtkStoneModel> {
 public:
  int32_t type = 0;  // set by the template, read by nothing
  void Bind(engine::Binder& b) override;
  void OnClick() override;

 protected:
  bool Same(const AtkStoneVo& a, const AtkStoneVo& b) const override { return a.level == b.level && a.type == b.type; }
  std::string Name() const override;
  void ShowIcon(bool shown) override;
};

class DefStone : public StoneSlotOf<DefStoneVo, DefStoneModel> {
 public:
  void OnClick() override;

 protected:
  std::string Name() const override { return "护盾Lv." + std::to_string(Level()); }
  bool HintBubble() const override { return Level() <= 4; }
};

class LifeStone : public StoneSlotOf<LifeStoneVo, LifeStoneModel> {
 public:
  void OnClick() override;

 protected:
  std::string Name() const override { return "血玉Lv." + std::to_string(Level()); }
  bool HintBubble() const override { return Level() <= 4; }
};

class Gbadge : public StoneSlotOf<GbadgeVo, GbadgeModel> {
 public:
  void OnClick() override;

 protected:
  std::string Name() const override { return "黄金Lv." + std::to_string(Level()); }
};
