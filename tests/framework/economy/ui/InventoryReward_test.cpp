/*
 * Checks the bag window and the reward popup, both of which fill pooled cells from a list. The
 * goods tab redraws when GoodsModel's update event fires, but only while it is shown; the popup
 * fills a cell for each entry and counts down on a shared timer until it is confirmed by click or
 * by itself. Since the events outlive a showing of either window, the tests count subscriptions as
 * well as looking at widgets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsList.h"
#include "framework/economy/GoodsTip.h"
#include "framework/economy/InventoryManager.h"
#include "framework/economy/InventoryPanel.h"
#include "framework/economy/MixItem.h"
#include "framework/economy/Reward.h"
#include "growth/equipment/EquipItem.h"
#include "growth/equipment/EquipList.h"
#include "tests/framework/economy/ui/GoodsUiFixture.h"

using engine::Node;

namespace {

// The shown cells of a pool, in pool order.
template <class T>
std::vector<T*> Shown(const CellList<T>& pool) {
  // A cell counts only if its hidden flag is off and its node is on. activeSelf ignores the
  // parents, so the cells of a hidden tab are still listed, which the test of bag changes relies
  // on.
  std::vector<T*> out;
  for (T* c : pool.list())
    if (!c->IsHide() && c->node()->activeSelf()) out.push_back(c);
  return out;
}

class BagPanelTest : public GoodsUiTest {
 protected:
  InventoryPanel* Open(int32_t index) {
    InventoryManager::Ist().OpenInventoryPanel(index);
    return InventoryManager::Ist().inventoryPanel;
  }
  // Also checks on the way that each shown cell carries menu type 1, the value that gives the tip
  // its use button. An id of -1 marks a cell without a stack.
  std::vector<int32_t> ShownIds(InventoryPanel* panel) {
    std::vector<int32_t> ids;
    for (GoodsItem* c : Shown(panel->goodsList->cellList)) {
      EXPECT_EQ(c->menuType, 1);
      ids.push_back(c->vo ? c->vo->id : -1);
    }
    return ids;
  }
};

TEST_F(BagPanelTest, OpensOnTheMenuLayerOnTheAskedTabAndStartsOnGoodsWhenShownAgain) {
  InventoryPanel* panel = Open(1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->node()->parent(), main->menuLayer);
  EXPECT_TRUE(panel->goodsList->node()->activeSelf());
  EXPECT_FALSE(panel->equipList->node()->activeSelf());

  panel->OpenSubView(2);
  EXPECT_FALSE(panel->goodsList->node()->activeSelf());
  EXPECT_TRUE(panel->equipList->node()->activeSelf());
  panel->OpenSubView(7);
  EXPECT_TRUE(panel->equipList->node()->activeSelf()) << "another index changes nothing";
  panel->OpenSubView(1);
  EXPECT_TRUE(panel->goodsList->node()->activeSelf());

  ASSERT_TRUE(panel->equipBtn->Click());
  EXPECT_TRUE(panel->equipList->node()->activeSelf());
  ASSERT_TRUE(panel->closeBtn->Click());
  EXPECT_FALSE(panel->node()->activeSelf());
  // Closed on the equipment tab; opened again with an index that selects nothing.
  Node* other = Node::Create("otherPanel", main->menuLayer);
  EXPECT_EQ(Open(0), panel) << "kept, not made again";
  EXPECT_TRUE(panel->goodsList->node()->activeSelf());
  EXPECT_FALSE(panel->equipList->node()->activeSelf());
  EXPECT_EQ(panel->node()->GetSiblingIndex(), static_cast<int>(main->menuLayer->childCount()) - 1) << "in front";
  EXPECT_NE(other, nullptr);

  Open(2);
  EXPECT_TRUE(panel->equipList->node()->activeSelf());
}

TEST_F(BagPanelTest, GoodsTabShowsTheBagInOrderAndFollowsItsChangesWhileShown) {
  Bag({Stack(ORE, 5), Stack(BOX, 2), Stack(PACK, 1)});
  InventoryPanel* panel = Open(1);
  EXPECT_EQ(ShownIds(panel), (std::vector<int32_t>{ORE, BOX, PACK})) << "the current bag on opening";

  // The ore joins the stack already there and needs no new cell, while the red stone is appended:
  // three cells become four.
  GoodsModel::Ist().AddList(MixList{Goods(RED_STONE, 1), Goods(ORE, 1)});
  EXPECT_EQ(ShownIds(panel), (std::vector<int32_t>{ORE, BOX, PACK, RED_STONE}));
  // Uses up the whole stack of 2, so the box leaves the list and the entries after it move up one
  // cell.
  GoodsModel::Ist().UseGoods(BOX, 2);
  EXPECT_EQ(ShownIds(panel), (std::vector<int32_t>{ORE, PACK, RED_STONE}));
  EXPECT_EQ(panel->goodsList->cellList.size(), 4u) << "the fourth cell waits hidden for reuse";

  panel->OpenSubView(2);  // the goods tab hidden: it stops listening
  // Taken while the goods tab is hidden, this is the count without its handler. Showing the tab
  // must add exactly one, and closing the panel must bring the count back.
  const size_t listening = GoodsModel::event_updateList.Count();
  GoodsModel::Ist().AddList(MixList{Goods(GOLD_ORE, 1)});
  // The bag now has four stacks, but the hidden tab still holds the three cells of its last
  // refresh.
  EXPECT_EQ(ShownIds(panel).size(), 3u);
  panel->OpenSubView(1);
  EXPECT_EQ(GoodsModel::event_updateList.Count(), listening + 1);
  // Showing the tab reads the bag afresh, which catches up on the change it did not hear.
  EXPECT_EQ(ShownIds(panel), (std::vector<int32_t>{ORE, PACK, RED_STONE, GOLD_ORE}));

  panel->Close();
  EXPECT_EQ(GoodsModel::event_updateList.Count(), listening);
}

TEST_F(BagPanelTest, ABagCellOpensTheTipWithTheUseButton) {
  Bag({Stack(BOX, 2)});
  InventoryPanel* panel = Open(1);
  auto cells = Shown(panel->goodsList->cellList);
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_TRUE(cells[0]->node()->GetComponent<engine::Button>()->Click());
  ASSERT_NE(GoodsTip::ist, nullptr);
  EXPECT_TRUE(GoodsTip::ist->useBtn->node()->activeSelf());
  // The bag cell's menu type 1 caps the quantity at 200, and a stack of 2 is below that, so it
  // starts at 2.
  EXPECT_EQ(GoodsTip::ist->useNum, 2);
}

class RewardTest : public GoodsUiTest {
 protected:
  // Reads Reward::ist without a null check, so it may be called only after a popup has been shown.
  std::vector<MixItem*> Cells() const { return Shown(Reward::ist->cellList); }
  bool Open() const { return Reward::ist && Reward::ist->node()->activeSelf(); }
  // The timer is shared, so its handler count is useful only as a difference from an earlier
  // reading.
  size_t TimerHandlers() const { return TimerModel::Ist().Timer(1000)->Event_Time.Count(); }
};

TEST_F(RewardTest, EntriesShowInTheirCellsAndAMissingEntryHidesItsCell) {
  // One entry of each kind: goods, null, equipment, and an entry that exists but holds neither.
  // The null and the empty entry are treated differently.
  MixList list{Goods(ORE, 3), nullptr, Equip("青铜剑", 3, 110), std::make_shared<MixVo>()};
  Reward::Show("获得装备", list, "确定");
  ASSERT_TRUE(Open());
  EXPECT_EQ(Reward::ist->node()->parent(), main->tipLayer);
  EXPECT_EQ(Reward::ist->msg->text, "获得装备");
  EXPECT_EQ(Reward::ist->gridGroup->cellSize, (engine::Vec2{100, 100}));

  auto cells = Cells();
  // The missing entry's cell hid itself and was taken again for the next entry.
  ASSERT_EQ(cells.size(), 3u);
  // Four entries need only three cells, because the one hidden by the null entry was free again at
  // once.
  EXPECT_EQ(Reward::ist->cellList.size(), 3u);
  EXPECT_EQ(cells[0]->vo, list[0]);
  EXPECT_TRUE(cells[0]->goods->node()->activeSelf());
  EXPECT_FALSE(cells[0]->equip->node()->activeSelf());
  EXPECT_EQ(cells[0]->goods->vo, list[0]->gvo);
  // A popup cell shows the bare number, without the label a goods cell puts before it by default.
  EXPECT_EQ(cells[0]->goods->num->text, "3");

  EXPECT_EQ(cells[1]->vo, list[2]);
  EXPECT_TRUE(cells[1]->equip->node()->activeSelf());
  EXPECT_FALSE(cells[1]->goods->node()->activeSelf());
  EXPECT_EQ(cells[1]->equip->vo, list[2]->evo);
  EXPECT_EQ(cells[1]->equip->colorBg->sprite, "Goods/color_3");
  EXPECT_EQ(cells[1]->equip->pic->sprite, "Goods/110");
  EXPECT_EQ(cells[1]->equip->menuType, 0) << "a reward cell's tooltip is read-only";

  EXPECT_EQ(cells[2]->vo, list[3]) << "an empty entry still has its cell";
  // What the cells say they show: the stack's name in its colour and its count, the item's words.
  EXPECT_EQ(cells[0]->Describe(), "<color=#00a2ff>铁矿石</color> ×3");
  EXPECT_EQ(cells[0]->goods->Describe(), cells[0]->Describe());
  EXPECT_EQ(cells[1]->Describe(), "<color=#ff00ff>青铜剑</color> Lv.0 紫色");
  EXPECT_EQ(cells[2]->Describe(), "");

  MixItem* lone = cells[0];
  lone->SetData(nullptr);
  // A cell given no entry marks itself hidden, and that flag is what makes it available to the
  // pool again.
  EXPECT_TRUE(lone->IsHide());
  EXPECT_FALSE(lone->node()->activeSelf());
}

TEST_F(RewardTest, AGoodsCellInThePopupOpensTheTipWithoutTheUseButton) {
  Reward::Show("获得物品", MixList{Goods(BOX, 350)}, "确定");
  auto cells = Cells();
  ASSERT_EQ(cells.size(), 1u);
  ASSERT_TRUE(cells[0]->goods->node()->GetComponent<engine::Button>()->Click());
  ASSERT_NE(GoodsTip::ist, nullptr);
  // A popup cell passes menu type 0, so the button is missing and the quantity shows all 350
  // instead of stopping at 200.
  EXPECT_FALSE(GoodsTip::ist->useBtn->node()->activeSelf());
  EXPECT_TRUE(GoodsTip::ist->numArea->activeSelf());
  EXPECT_EQ(GoodsTip::ist->numTxt->text, "350");
}

TEST_F(RewardTest, CountdownConfirmsByItselfFourteenToFifteenSecondsAfterShowing) {
  frames.dt = 0.05f;
  // Fetched before the popup exists so that the timer is already running. With 0.3 seconds gone
  // the first tick comes about 0.7 seconds after showing, and the fifteenth about 14.7 seconds
  // after, inside the range checked below.
  TimerModel::Ist().Timer(1000);
  frames.Advance(0.3);  // the shared timer is part-way through its second
  int confirmed = 0;
  // Added before Show, which must therefore leave handlers already present in place.
  Reward::event_onclick.Add([&] { ++confirmed; });
  Reward::Show("挑战成功", MixList{Goods(ORE, 1)}, "确定");
  const double shownAt = engine::Time::time();
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定(15)");
  ASSERT_TRUE(frames.RunUntil([&] { return Reward::ist->count == 14; }, 100));
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定(14)");
  ASSERT_TRUE(frames.RunUntil([&] { return Reward::ist->count == 1; }, 1000));
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定(1)");
  EXPECT_TRUE(Open());
  ASSERT_TRUE(frames.RunUntil([&] { return !Open(); }, 100));
  const double after = engine::Time::time() - shownAt;
  EXPECT_GE(after, 14.0);
  // The small margin allows for rounding, as the time is summed from steps of 0.05f.
  EXPECT_LE(after, 15.0 + 1e-3);
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(Cells().empty()) << "hidden with its cells";
  EXPECT_TRUE(Reward::event_onclick.Empty());

  // Longer than a whole countdown, so a subscription left behind would have time to confirm again.
  frames.Advance(20);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(RewardTest, WithoutAutoCloseThePlainLabelStaysUntilConfirmed) {
  int confirmed = 0;
  Reward::event_onclick.Add([&] { ++confirmed; });
  Reward::Show("获得物品", MixList{Goods(ORE, 1)}, "确定", false);
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定");
  frames.dt = 0.1f;
  // Twice the length of the countdown, with auto-close switched off by the last argument of Show.
  frames.Advance(30);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定");
  EXPECT_EQ(confirmed, 0);
  ASSERT_TRUE(Reward::ist->yesBtn->Click());
  EXPECT_FALSE(Open());
  EXPECT_EQ(confirmed, 1);
}

TEST_F(RewardTest, ShowingAgainRestartsTheCountAndRebuildsTheCellsWithOneTimerSubscription) {
  const size_t before = TimerHandlers();
  Reward::Show("获得物品", MixList{Goods(ORE, 1), Goods(BOX, 1)}, "确定");
  EXPECT_EQ(TimerHandlers(), before + 1);
  frames.dt = 0.1f;
  // Long enough for several ticks, so the return to 15 below is a real restart and not the first
  // value still standing.
  frames.Advance(5.05);
  EXPECT_LT(Reward::ist->count, 15);

  Reward::Show("获得装备", MixList{Goods(PACK, 2)}, "领取");
  EXPECT_EQ(Reward::ist->count, 15);
  EXPECT_EQ(Reward::ist->btnLable1->text, "领取(15)");
  EXPECT_EQ(TimerHandlers(), before + 1) << "not subscribed twice";
  auto cells = Cells();
  // The first list had two entries; its second cell must be hidden and not left over beside the
  // new one.
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0]->goods->vo->id, PACK);

  // One second holds a single tick. A second subscription would take off two and leave 13.
  frames.Advance(1.0);
  EXPECT_EQ(Reward::ist->count, 14) << "one count per tick";
  Reward::ist->OnClickYes();
  // Confirming drops the timer subscription along with hiding the popup.
  EXPECT_EQ(TimerHandlers(), before);
}

TEST_F(RewardTest, TheConfirmHandlerRunsOnce) {
  std::vector<std::string> calls;
  Reward::event_onclick.Add([&] { calls.push_back("first"); });
  Reward::Show("获得物品", MixList{Goods(ORE, 1)}, "确定");
  ASSERT_TRUE(Reward::ist->yesBtn->Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

  // No handler is added for this second popup, so another call could only come from one kept from
  // the first.
  Reward::Show("获得物品", MixList{Goods(ORE, 1)}, "确定");
  ASSERT_TRUE(Reward::ist->yesBtn->Click());
  EXPECT_EQ(calls.size(), 1u) << "the next popup starts with no handler";
}

}  // namespace
