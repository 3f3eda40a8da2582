/*
 * Drives the mystery tab of the bag panel through its real buttons and checks what the player
 * sees. A test fills the model, opens the panel, clicks, and then compares the visible cells and
 * labels with the model. Building goes through the shared alert, so nothing is spent until the yes
 * button is clicked, while sorting and dismantling act at once. The goods, the recovery points and
 * the alert are global state, which is why amounts carry over from step to step within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "framework/ui/Alert.h"
#include "growth/equipment/EquipList.h"
#include "growth/mystery/MysteryList.h"
#include "growth/mystery/MysteryTip.h"
#include "tests/growth/mystery/ui/MysteryUiFixture.h"

namespace {

class MysteryListTest : public MysteryUiTest {
 protected:
  // The bag panel on its mystery tab.
  MysteryList* Open() {
    InventoryManager::Ist().OpenInventoryPanel(1);
    InventoryPanel* panel = InventoryManager::Ist().inventoryPanel;
    // Returns null when the panel or its button is missing or the click is refused, so callers
    // assert the result first.
    if (!panel || !panel->mysteryBtn || !panel->mysteryBtn->Click()) return nullptr;
    return panel->mysteryList;
  }
  // Leaves out cells that are hidden or inactive, so the result holds what is on screen, empty
  // cells included.
  static std::vector<MysteryItem*> Shown(const MysteryList* list) {
    std::vector<MysteryItem*> out;
    for (MysteryItem* c : list->cellList.list())
      if (!c->IsHide() && c->node()->activeSelf()) out.push_back(c);
    return out;
  }
  // The items behind the visible cells in display order; empty cells are skipped, so the result
  // can be compared directly with a model list.
  static MysteryVoList Items(const MysteryList* list) {
    MysteryVoList out;
    for (MysteryItem* c : Shown(list))
      if (c->vo) out.push_back(c->vo);
    return out;
  }
  // Checks for null first, since the alert may not exist yet. The button labels are compared as
  // well, as another use of the shared alert could have changed them.
  static bool AlertShows(const std::string& text) {
    return Alert::ist && Alert::ist->node()->activeSelf() && Alert::ist->msg->text == text &&
           Alert::ist->btnLable1->text == "确定" && Alert::ist->btnLable2->text == "取消";
  }
  // The yes answer; the alert takes one a second.
  void Yes() {
    // Without this step a second yes in the same test could fall within the same second and be
    // ignored.
    ServerTime::time += 1;
    ASSERT_TRUE(Alert::ist->yesBtn->Click());
  }
};

TEST_F(MysteryListTest, TheTabShowsTheCountsTheBagItemsInListOrderAndEmptyCellsUpToTheCapacity) {
  MysteryVoList items;
  MysteryVoList bag;
  for (int i = 0; i < 37; ++i) {
    items.push_back(Make(1 + i % 8, 1 + i % 3));
    bag.push_back(items.back());
    // Placed in the middle of the list, so a tab that gave worn items a cell would shift the later
    // cells and fail the order check. It also gives type 2 a worn item for the red mark check.
    if (i == 10) items.push_back(Make(2, 2, 1, 0, EQUIP_POS::use));  // worn items have no cell
  }
  model.SetData(items);
  // Set before opening, because the label is written when the tab is filled.
  MysteryModel::recovery = 4;
  MysteryList* list = Open();
  ASSERT_NE(list, nullptr);
  InventoryPanel* panel = InventoryManager::Ist().inventoryPanel;
  EXPECT_TRUE(Active(list));
  EXPECT_FALSE(Active(panel->equipList));
  EXPECT_EQ(list->txt->text, "容量：37/200");
  EXPECT_EQ(list->numTxt->text, "银矿石：");
  EXPECT_EQ(list->num1Txt->text, "回收值：4");
  auto cells = Shown(list);
  ASSERT_EQ(cells.size(), 200u);
  EXPECT_EQ(Items(list), bag);
  EXPECT_EQ(cells[0]->menuType, 1);
  // Cell 0 is type 1, quality 1. Cell 1 is type 2, quality 2, the same quality as the worn item,
  // so it is no improvement.
  EXPECT_TRUE(Active(cells[0]->red)) << "type 1 has nothing worn";
  EXPECT_FALSE(Active(cells[1]->red)) << "type 2 wears an item of the same colour";
  // Cells 0 to 36 hold the 37 items, so this is the first empty one.
  EXPECT_FALSE(Active(cells[37]->colorBg));

  // Goods and list events refresh the tab while it is shown.
  GoodsModel::Ist().AddData(MysteryModel::SILVER, 12345);
  EXPECT_EQ(list->numTxt->text, "银矿石：") << "adding raises no goods event";
  // Raised by hand, since adding goods does not do it. The new text also shows that a zero balance
  // is written as nothing and larger ones with separators.
  GoodsModel::event_updateList.Invoke();
  EXPECT_EQ(list->numTxt->text, "银矿石：12,345");

  panel->OpenSubView(2);
  EXPECT_FALSE(Active(list));
  EXPECT_TRUE(Active(panel->equipList));
  panel->OpenSubView(3);
  EXPECT_TRUE(Active(list));
}

TEST_F(MysteryListTest, MoreItemsThanTheCapacityShowTheFirst200) {
  MysteryVoList items;
  for (int i = 0; i < 210; ++i) items.push_back(Make(1, 1, 1 + i % 40));
  model.SetData(items);
  MysteryList* list = Open();
  ASSERT_NE(list, nullptr);
  // The label counts all 210 items, even though the ten beyond the capacity have no cell.
  EXPECT_EQ(list->txt->text, "容量：210/200");
  EXPECT_EQ(Items(list), MysteryVoList(items.begin(), items.begin() + 200));
  EXPECT_EQ(Shown(list).size(), 200u);
}

TEST_F(MysteryListTest, BuildsAskFirstAndAreCheckedOnlyAfterYes) {
  MysteryList* list = Open();
  ASSERT_NE(list, nullptr);
  // Three ore is below the price of 5, so a check made before the question would show up as a
  // missing alert.
  GoodsModel::Ist().AddData(MysteryModel::SILVER, 3);

  ASSERT_TRUE(list->buildBtn->Click());
  EXPECT_TRUE(AlertShows("消耗5银矿石打造神秘装备"));
  EXPECT_TRUE(MessageModel::msgList.empty()) << "no check before the answer";
  Yes();
  EXPECT_EQ(LastToast(), "材料不足");
  EXPECT_TRUE(model.list.empty());

  // The refused build took nothing, so the stock is now 3 + 57 = 60. One build leaves 55 and the
  // batch of ten leaves 5.
  GoodsModel::Ist().AddData(MysteryModel::SILVER, 57);
  ASSERT_TRUE(list->buildBtn->Click());
  ASSERT_TRUE(Alert::ist->noBtn->Click());
  EXPECT_TRUE(model.list.empty()) << "no builds nothing";
  ASSERT_TRUE(list->buildBtn->Click());
  Yes();
  ASSERT_EQ(model.list.size(), 1u);
  EXPECT_EQ(Items(list), model.list) << "the new item shows at once";
  EXPECT_EQ(list->numTxt->text, "银矿石：55");

  ASSERT_TRUE(list->build10Btn->Click());
  EXPECT_TRUE(AlertShows("消耗50银矿石批量打造神秘装备（十连保底橙色以上）"));
  Yes();
  EXPECT_EQ(model.list.size(), 11u);
  EXPECT_EQ(list->txt->text, "容量：11/200");
  EXPECT_EQ(list->numTxt->text, "银矿石：5");
  // With 5 ore left against a price of 50, the question still appears and the refusal follows the
  // yes.
  ASSERT_TRUE(list->build10Btn->Click());
  Yes();
  EXPECT_EQ(LastToast(), "材料不足");
  EXPECT_EQ(model.list.size(), 11u);
}

TEST_F(MysteryListTest, RebuildNeedsThreeRecoveryPointsThenAsks) {
  MysteryList* list = Open();
  ASSERT_NE(list, nullptr);
  // Unlike the ore builds, this button checks before it asks: two points give a toast and no
  // alert.
  MysteryModel::recovery = 2;
  ASSERT_TRUE(list->rebuildBtn->Click());
  EXPECT_EQ(LastToast(), "请回收红色以上装备获取回收值再兑换，每3点回收值兑换1次");
  EXPECT_FALSE(Alert::ist && Alert::ist->node()->activeSelf());

  MysteryModel::recovery = 3;
  ASSERT_TRUE(list->rebuildBtn->Click());
  EXPECT_TRUE(AlertShows("消耗3点回收值打造神秘装备"));
  // The points are checked again after the yes. Relying on the first check would build an item
  // with too few points.
  MysteryModel::recovery = 2;  // spent while the alert was open
  Yes();
  EXPECT_TRUE(model.list.empty());

  MysteryModel::recovery = 3;
  ASSERT_TRUE(list->rebuildBtn->Click());
  Yes();
  ASSERT_EQ(model.list.size(), 1u);
  // The exchange yields quality 5 for its three points.
  EXPECT_EQ(model.list[0]->Qua(), 5);
  EXPECT_EQ(MysteryModel::recovery, 0);
  EXPECT_EQ(list->num1Txt->text, "回收值：0");
}

TEST_F(MysteryListTest, DismantleTakesUnlockedBagItemsUpToPurpleAtOnceAndSortOrders) {
  auto green = Make(2, 1);
  auto purple = Make(1, 3);
  auto locked = Make(1, 2);
  locked->locked = 1;
  auto orange = Make(1, 4);
  auto worn = Make(3, 1, 1, 0, EQUIP_POS::use);
  model.SetData(MysteryVoList{green, purple, locked, orange, worn});
  MysteryList* list = Open();
  ASSERT_NE(list, nullptr);

  ASSERT_TRUE(list->sortBtn->Click());
  // Type comes first, then quality: the three items of type 1 with qualities 2, 3 and 4, then the
  // one of type 2.
  EXPECT_EQ(Items(list), (MysteryVoList{locked, purple, orange, green}));

  ASSERT_TRUE(list->sellBtn->Click());
  EXPECT_FALSE(Alert::ist && Alert::ist->node()->activeSelf()) << "no confirmation";
  EXPECT_EQ(Items(list), (MysteryVoList{locked, orange}));
  // Three items remain in the model, but the label below says 2 because the worn one is not
  // counted.
  EXPECT_EQ(model.list.size(), 3u);
  EXPECT_EQ(list->txt->text, "容量：2/200");

  // A cell of the tab opens the tooltip with its buttons.
  ASSERT_TRUE(Shown(list)[1]->node()->GetComponent<engine::Button>()->Click());
  ASSERT_NE(MysteryTip::Ist(), nullptr);
  EXPECT_EQ(MysteryTip::Ist()->vo, orange);
  EXPECT_TRUE(MysteryTip::Ist()->btnOn->node()->activeSelf());
}

}  // namespace
