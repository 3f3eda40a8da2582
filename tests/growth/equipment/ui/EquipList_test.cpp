/*
 * Drives the equipment tab of the bag panel end to end: items are put into the equipment model,
 * the panel is opened through the inventory manager, and the cells, capacity text, sort button and
 * dropdown are read back. The list redraws on the model's update event while shown, so later
 * changes go through the model and not the list. Settings and events are static and outlive a
 * test, which is why a handler added here is taken off again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "growth/equipment/EquipItem.h"
#include "growth/equipment/EquipList.h"
#include "growth/equipment/EquipTip.h"
#include "tests/growth/equipment/ui/EquipUiFixture.h"

namespace {

class EquipListTest : public EquipUiTest {
 protected:
  // The bag panel on its equipment tab.
  EquipList* Open() {
    InventoryManager::Ist().OpenInventoryPanel(1);
    InventoryPanel* panel = InventoryManager::Ist().inventoryPanel;
    if (!panel) return nullptr;
    // Sub view 2 holds the equipment list; switching to 1 later hides it without closing the
    // panel.
    panel->OpenSubView(2);
    return panel->equipList;
  }
  static std::vector<EquipItem*> Shown(const EquipList* list) {
    std::vector<EquipItem*> out;
    // A cell must be unhidden itself and have an active node, since the list may keep cells that
    // are not on show.
    for (EquipItem* c : list->cellList.list())
      if (!c->IsHide() && c->node()->activeSelf()) out.push_back(c);
    return out;
  }
  // The items of the filled cells, in cell order.
  static EquipVoList Items(const EquipList* list) {
    // Empty cells are dropped, so comparing with a bag checks which items show and in what order.
    EquipVoList out;
    for (EquipItem* c : Shown(list))
      if (c->vo) out.push_back(c->vo);
    return out;
  }
};

TEST_F(EquipListTest, ShowsTheCapacityTheBagItemsInListOrderAndEmptyCellsUpToIt) {
  EquipVoList items;
  EquipVoList bag;
  // The worn iron goes in after the eleventh bag item, so 38 items are handed over and 37 are
  // counted and shown.
  for (int i = 0; i < 37; ++i) {
    items.push_back(Make(i % 2 ? WOOD : CLOTH, EQUIP_POS::bag));
    bag.push_back(items.back());
    if (i == 10) items.push_back(Make(IRON, EQUIP_POS::use));  // worn items have no cell
  }
  Bag(items);
  EquipList* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->txt->text, "容量：37/120");
  auto cells = Shown(list);
  ASSERT_EQ(cells.size(), 120u);
  EXPECT_EQ(Items(list), bag);
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i < 37) {
      EXPECT_EQ(cells[i]->menuType, 1) << i;
    } else {
      EXPECT_EQ(cells[i]->vo, nullptr) << i;
      EXPECT_FALSE(Active(cells[i]->colorBg)) << i;
    }
  }
}

TEST_F(EquipListTest, AnOverfullBagShowsOnlyTheFirstItemsUpToTheCapacity) {
  EquipVoList items;
  for (int i = 0; i < 130; ++i) items.push_back(Make(WOOD, EQUIP_POS::bag));
  Bag(items);
  EquipList* list = Open();
  ASSERT_NE(list, nullptr);
  // The text counts all 130 items while the cells stop at 120; the last ten have no cell.
  EXPECT_EQ(list->txt->text, "容量：130/120");
  EXPECT_EQ(Shown(list).size(), 120u);
  EXPECT_EQ(Items(list), EquipVoList(items.begin(), items.begin() + 120));
}

TEST_F(EquipListTest, TheUpgradeMarkShowsOnWearableBetterItemsOnly) {
  auto worn = Make(WOOD, EQUIP_POS::use);
  auto better = Make(IRON, EQUIP_POS::bag);
  auto tooHigh = Make(DIVINE, EQUIP_POS::bag);
  auto weaker = Make(WOOD, EQUIP_POS::bag);
  auto emptySlot = Make(CLOTH, EQUIP_POS::bag);
  Bag({worn, better, tooHigh, weaker, emptySlot});
  EquipList* list = Open();
  ASSERT_NE(list, nullptr);
  auto cells = Shown(list);
  ASSERT_EQ(cells.size(), 120u);
  // The worn wood has no cell, so cell 0 is the iron (attack 200 against 100, level 10). The
  // divine item needs level 90 and the hero has 50; the second wood is no better than the worn
  // one; the cloth's slot is empty, so it is marked.
  const std::vector<bool> marked = {true, false, false, true};
  for (size_t i = 0; i < marked.size(); ++i) EXPECT_EQ(Active(cells[i]->red), marked[i]) << i;
  EXPECT_FALSE(Active(cells[4]->red));
}

TEST_F(EquipListTest, FollowsListChangesWhileShownAndSortsOnItsButton) {
  auto iron = Make(IRON, EQUIP_POS::bag);
  auto cloth = Make(CLOTH, EQUIP_POS::bag);
  auto wood = Make(WOOD, EQUIP_POS::bag);
  Bag({cloth, iron});
  EquipList* list = Open();
  ASSERT_NE(list, nullptr);
  EquipModel::Ist().SetData(wood);
  EXPECT_EQ(Items(list), (EquipVoList{cloth, iron, wood}));
  EXPECT_EQ(list->txt->text, "容量：3/120");

  ASSERT_NE(list->sortBtn, nullptr);
  ASSERT_TRUE(list->sortBtn->Click());
  // As (type, level) the order is wood (1, 1), iron (1, 10), cloth (6, 1).
  EXPECT_EQ(Items(list), (EquipVoList{wood, iron, cloth})) << "by slot type, then level";
  EXPECT_EQ(list->cellList.size(), 120u) << "cells are reused";

  InventoryManager::Ist().inventoryPanel->OpenSubView(1);
  // Counted after the tab is hidden, so the one listener gained on reopening is the list's own.
  const size_t listening = EquipModel::event_updateList.Count();
  EquipModel::Ist().SetData(Make(CLOTH, EQUIP_POS::bag));
  EXPECT_EQ(list->txt->text, "容量：3/120") << "hidden, it does not refresh";
  InventoryManager::Ist().inventoryPanel->OpenSubView(2);
  EXPECT_EQ(EquipModel::event_updateList.Count(), listening + 1);
  EXPECT_EQ(list->txt->text, "容量：4/120");
}

TEST_F(EquipListTest, TheDropdownShowsAndSetsTheDismantlingThreshold) {
  int changes = 0;
  EventToken token = SettingModel::event_update.Add([&] { ++changes; });
  SettingModel::sell_equip_color = 2;
  EquipList* list = Open();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dropdown->value(), 3) << "index = threshold + 1";
  EXPECT_EQ(changes, 0) << "showing the threshold does not set it";

  // Only the stored threshold moves, so the choice of index 4 below has to write 4 - 1 = 3 to
  // pass.
  SettingModel::sell_equip_color = 0;
  ASSERT_TRUE(list->dropdown->Choose(4));
  EXPECT_EQ(SettingModel::sell_equip_color, 3) << "index 4: purple and below";
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(list->dropdown->Choose(0));
  EXPECT_EQ(SettingModel::sell_equip_color, 3) << "index 0 changes nothing";
  EXPECT_EQ(changes, 1);

  SettingModel::sell_equip_color = 1;  // set elsewhere; the index of it changes nothing
  ASSERT_TRUE(list->dropdown->Choose(2));
  EXPECT_EQ(changes, 1);

  // A threshold beyond the options (red) is shown as the last one and kept.
  SettingModel::sell_equip_color = 5;
  // Threshold 5 would be index 6, but the last index is 5. Writing that index back would store 4,
  // so the redraw must not count as a choice.
  list->UpdateView();
  EXPECT_EQ(list->dropdown->value(), 5);
  EXPECT_EQ(SettingModel::sell_equip_color, 5);
  SettingModel::event_update.Remove(token);
}

TEST_F(EquipListTest, ABagCellOpensTheTooltipWithItsActions) {
  auto item = Make(WOOD, EQUIP_POS::bag);
  Bag({item});
  EquipList* list = Open();
  ASSERT_NE(list, nullptr);
  auto cells = Shown(list);
  ASSERT_FALSE(cells.empty());
  ASSERT_TRUE(cells[0]->node()->GetComponent<engine::Button>()->Click());
  ASSERT_NE(EquipTip::Ist(), nullptr);
  EXPECT_EQ(EquipTip::Ist()->vo, item);
  EXPECT_TRUE(Active(EquipTip::Ist()->btnOn));
  EXPECT_TRUE(Active(EquipTip::Ist()->btnSell));
}

}  // namespace
