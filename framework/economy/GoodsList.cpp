/*
 * Fills the goods tab's grid with one cell per bag stack, rebuilding all of them when the tab is
 * enabled and on each event_updateList while it stays enabled.
 */
#include "framework/economy/GoodsList.h"

#include "framework/economy/GoodsModel.h"
#include "growth/forge/CraftManager.h"

REGISTER_COMPONENT(GoodsList);

void GoodsList::Bind(engine::Binder& b) {
  b.Bind("layout", layout);
  b.Optional("craftBtn", craftBtn);
}

void GoodsList::Awake() {
  if (craftBtn) craftBtn->onClick.AddListener([this] { OnClick_Craft(); });
}

void GoodsList::OnEnable() {
  GoodsModel::event_updateList.Add(this, &GoodsList::UpdateList);
  // Changes made while the tab was hidden raised no call here, so the cells may be out of date.
  UpdateList();
}

void GoodsList::OnDisable() { GoodsModel::event_updateList.Remove(this, &GoodsList::UpdateList); }

void GoodsList::OnDestroy() { cellList.Dispose(); }

void GoodsList::UpdateList() {
  cellList.Clear();
  // A copy: a cell's handlers must not change the list being walked.
  const GoodsVoList stacks = GoodsModel::Ist().list;
  for (const auto& stack : stacks) {
    GoodsItem* cell = cellList.CreateItem(layout);
    if (!cell) continue;
    cell->SetData(stack);
    // 1 marks a bag cell; GoodsTip offers its use button for that value alone.
    cell->menuType = 1;
  }
  if (auto* grid = layout->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
}

void GoodsList::OnClick_Craft() { CraftManager::Ist().OpenCraftWindow(); }
