#pragma once

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/skills/SkillItem.h"

// A list of the hero's skills, one cell each in list order under `layout`; while shown it
// refreshes on every wallet change.
class SkillListView : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;
  CellList<SkillItem> cellList{ResourceType::Root, kSkillItemTemplate};

  void Bind(engine::Binder& b) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateList();
};

// The two list widgets of the skill window's template; they behave alike.
class ActiveSkillList : public SkillListView {};
class PassiveSkillList : public SkillListView {};
