/*
 * Shows the bag as a full grid of cells and passes the dropdown's choice on to the settings. While
 * enabled it listens to event_updateList and rebuilds the whole grid each time: first the bag
 * items in list order, then empty cells up to the capacity. Sorting goes through EquipModel, which
 * owns the order.
 */
#include "growth/equipment/EquipList.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "growth/equipment/EquipModel.h"
#include "liveops/main_screen/SettingModel.h"

REGISTER_COMPONENT(EquipList);

namespace {
// The dropdown index of the current threshold colour, in 64 bits so that no stored value
// overflows.
int64_t ThresholdIndex() { return static_cast<int64_t>(SettingModel::sell_equip_color) + 1; }
}  // namespace

void EquipList::Bind(engine::Binder& b) {
  b.Bind("txt", txt);
  b.Bind("layout", layout);
  b.Bind("dropdown", dropdown);
  b.Optional("sortBtn", sortBtn);
  b.Optional("setBtn", setBtn);
  b.Optional("sellBtn", sellBtn);
}

void EquipList::Awake() {
  if (sortBtn) sortBtn->onClick.AddListener([this] { OnClick_Sort(); });
  if (setBtn) setBtn->onClick.AddListener([this] { OnClick_set(); });
  if (sellBtn) sellBtn->onClick.AddListener([this] { OnClick_sell(); });
  dropdown->onValueChanged.AddListener([this](int) { OnSelectedChange(); });
}

void EquipList::OnEnable() {
  EquipModel::event_updateList.Add(this, &EquipList::UpdateView);
  UpdateView();
}

void EquipList::OnDisable() { EquipModel::event_updateList.Remove(this, &EquipList::UpdateView); }

void EquipList::OnDestroy() { cellList.Dispose(); }

// With MaxNum 120 and 45 bag items the first loop makes 45 cells and the second 75 empty ones.
// Above capacity the text still counts all bag items, as in 125/120, but at most 120 cells are
// drawn.
void EquipList::UpdateView() {
  EquipModel& model = EquipModel::Ist();
  txt->text = "容量：" + std::to_string(model.BagNum()) + "/" + std::to_string(model.MaxNum);
  cellList.Clear();
  // A copy: a cell's handlers must not change the list being walked.
  const EquipVoList items = model.list;
  int32_t filled = 0;
  for (const auto& item : items) {
    if (filled >= model.MaxNum) break;
    if (!item || item->pos != static_cast<int32_t>(EQUIP_POS::bag)) continue;
    EquipItem* cell = cellList.CreateItem(layout);
    if (!cell) break;
    cell->SetData(item);  // refreshes the cell
    cell->menuType = 1;
    // Set after SetData, because UpdateView leaves the mark of a filled cell as it was.
    cell->ShowRed(model.CheckForUse(item));
    ++filled;
  }
  for (; filled < model.MaxNum; ++filled) {
    EquipItem* cell = cellList.CreateItem(layout);
    if (!cell) break;
    cell->SetData(nullptr);
  }
  if (auto* grid = layout->GetComponent<engine::LayoutGroup>()) grid->ForceLayout();
  // Without notifying: a threshold beyond the options must not be rewritten by the refresh.
  dropdown->SetValue(static_cast<int>(std::clamp<int64_t>(ThresholdIndex(), INT_MIN, INT_MAX)), false);
}

void EquipList::OnClick_Sort() {
  EquipModel::Ist().SortEquip();
  UpdateView();
}

void EquipList::OnSelectedChange() {
  const int32_t i = dropdown->value();
  // Index 3 passes on colour 2. Index 0 and the index already in force change nothing.
  if (i != 0 && i != ThresholdIndex()) SettingModel::SellChange(i - 1);
}

void EquipList::DataChangeEvent() { node()->SetActive(false); }
