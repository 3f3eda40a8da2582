/*
 * Rebuilds the skill cells from the hero's list when the view is shown and on each wallet change.
 * Cells are not patched in place, so a changed skill list appears at the next rebuild.
 */
#include "growth/skills/SkillList.h"

#include "framework/economy/GameModel.h"
#include "growth/hero/HeroModel.h"

REGISTER_COMPONENT(ActiveSkillList);
REGISTER_COMPONENT(PassiveSkillList);

void SkillListView::Bind(engine::Binder& b) { b.Bind("layout", layout); }

void SkillListView::OnEnable() {
  GameModel::event_update.Add(this, &SkillListView::UpdateList);
  UpdateList();
}

void SkillListView::OnDisable() { GameModel::event_update.Remove(this, &SkillListView::UpdateList); }

void SkillListView::OnDestroy() { cellList.Dispose(); }

void SkillListView::UpdateList() {
  // Cleared before the hero check, so without a hero the list ends up empty.
  cellList.Clear();
  const auto& hero = HeroModel::Ist().data;
  if (!hero) return;
  const SkillList skills = hero->skills;  // a copy: a cell must not change the list being walked
  for (const auto& skill : skills)
    if (SkillItem* cell = cellList.CreateItem(layout)) cell->SetData(skill);
  if (auto* grid = layout->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
}
