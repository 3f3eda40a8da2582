/*
 * Drives a goods cell and the tip that a click on it opens, through their widgets and buttons. The
 * cell hands its stack and menuType to the tip, which chooses pictures, text, starting quantity
 * and whether the use button is shown. Using then spends that quantity from the bag according to
 * the goods type, and the tests read the outcome from the bag, the last toast and the reward
 * popup. The tip is a single instance behind GoodsTip::ist, null until a stack is first shown.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "framework/core/ResourceManager.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsItem.h"
#include "framework/economy/GoodsTip.h"
#include "framework/economy/Reward.h"
#include "growth/hero/HeroModel.h"
#include "growth/mystery/MysteryModel.h"
#include "tests/framework/economy/ui/GoodsUiFixture.h"

using engine::Node;

namespace {

class GoodsCellTest : public GoodsUiTest {
 protected:
  // Gives null when the template does not load or its root has no GoodsItem, so the tests assert
  // on the result before they touch it.
  GoodsItem* NewCell() {
    Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/Items/GoodsCell", main->winLayer);
    return n ? n->GetComponent<GoodsItem>() : nullptr;
  }
  // Collects hidden glows as well as visible ones, so the size of the result reveals effects
  // piling up. rfind with position 0 matches only at the start of the name.
  static std::vector<Node*> Glows(GoodsItem* cell) {
    std::vector<Node*> out;
    for (size_t i = 0; i < cell->node()->childCount(); ++i)
      if (cell->node()->GetChild(i)->name().rfind("UI_", 0) == 0) out.push_back(cell->node()->GetChild(i));
    return out;
  }
};

TEST_F(GoodsCellTest, FrameIconNameAndCountFollowTheRowAndTheCellsSwitches) {
  GoodsItem* cell = NewCell();
  ASSERT_NE(cell, nullptr);
  cell->SetData(Stack(ORE, 12345));
  EXPECT_EQ(cell->colorBg->sprite, "Goods/color_2");
  EXPECT_EQ(cell->pic->sprite, "Goods/7");
  EXPECT_EQ(cell->txt->text, "铁矿石");
  EXPECT_EQ(cell->num->text, "数量:12345");

  // The stack is set again after the switch so that the text is rebuilt under it: 12345 is 1.2345
  // times 10000 and is shown as 1.2万, without the label.
  cell->OnlyNum = true;
  cell->SetData(Stack(ORE, 12345));
  EXPECT_EQ(cell->num->text, "1.2万");

  cell->showName = false;
  cell->showNum = false;
  cell->SetData(Stack(BOX, 3));
  EXPECT_EQ(cell->pic->sprite, "Goods/201");
  EXPECT_EQ(cell->txt->text, "铁矿石") << "a switched-off text is left as it was";
  EXPECT_EQ(cell->num->text, "1.2万");

  // A null stack empties both texts although their switches are still off, whereas the stack of
  // boxes just before left them alone.
  cell->SetData(nullptr);
  EXPECT_EQ(cell->colorBg->sprite, "Goods/color_0");
  EXPECT_EQ(cell->pic->sprite, "Goods/0");
  EXPECT_EQ(cell->txt->text, "");
  EXPECT_EQ(cell->num->text, "");

  cell->SetData(Stack(999, 4));  // an id missing from the table: an empty row
  EXPECT_EQ(cell->colorBg->sprite, "Goods/color_0");
  EXPECT_EQ(cell->pic->sprite, "Goods/0");
}

TEST_F(GoodsCellTest, OrangeAndBetterGlowWithOneEffectOfTheirColour) {
  GoodsItem* cell = NewCell();
  ASSERT_NE(cell, nullptr);
  // The frame is moved off the origin so that a glow at (3, 4, 0) proves its position follows the
  // frame.
  cell->colorBg->node()->localPosition = {3, 4, 0};
  cell->SetData(Stack(GOLD_ORE, 1));
  auto glows = Glows(cell);
  ASSERT_EQ(glows.size(), 1u);
  EXPECT_EQ(glows[0]->name(), "UI_4");
  EXPECT_EQ(glows[0]->localPosition, (engine::Vec3{3, 4, 0}));

  cell->SetData(Stack(RED_STONE, 1));
  glows = Glows(cell);
  ASSERT_EQ(glows.size(), 1u) << "the orange glow is replaced";
  EXPECT_EQ(glows[0]->name(), "UI_5");
  // The node is remembered so that the next steps can show it being hidden and shown again rather
  // than made anew.
  Node* red = glows[0];

  cell->SetData(Stack(ORE, 1));
  EXPECT_FALSE(red->activeSelf()) << "colour 2 hides the glow";
  cell->SetData(Stack(RED_STONE, 2));
  EXPECT_TRUE(red->activeSelf()) << "the same colour shows the kept glow again";
  EXPECT_EQ(Glows(cell).size(), 1u);
}

TEST_F(GoodsCellTest, HidingForgetsTheStackAndAClickOpensTheTipWithTheCellsMenuType) {
  GoodsItem* cell = NewCell();
  ASSERT_NE(cell, nullptr);
  cell->menuType = 1;
  cell->SetData(Stack(BOX, 2));
  ASSERT_TRUE(cell->node()->GetComponent<engine::Button>()->Click());
  ASSERT_NE(GoodsTip::ist, nullptr);
  EXPECT_EQ(GoodsTip::ist->node()->parent(), main->tipLayer);
  // Compares pointers: the tip holds the cell's own stack, not an equal one.
  EXPECT_EQ(GoodsTip::ist->vo, cell->vo);
  EXPECT_EQ(GoodsTip::menuType, 1);
  // Closed here so that the last check can tell a tip that was reopened from one merely left open.
  GoodsTip::ist->Hide();

  cell->SetIsHide(true);
  EXPECT_EQ(cell->GetData(), nullptr);
  EXPECT_FALSE(cell->node()->activeSelf());
  // The cell is inactive by now, so the handler is called directly; with the stack forgotten it
  // has nothing to pass on.
  cell->OnClick();
  EXPECT_FALSE(GoodsTip::ist->node()->activeSelf()) << "a cell without a stack opens nothing";
}

class GoodsTipTest : public GoodsUiTest {
 protected:
  void SetUp() override {
    GoodsUiTest::SetUp();
    // Cleared after the base setup, so the row added below is the only box row whatever that setup
    // loaded.
    ConfigData::fantasy_boxDic.Clear();
    Base_fantasy_box row;
    row.id = BOX;
    // This row pays 2 ore for each opened box, the factor behind the 2 * 199 in the opening test.
    row.rewards = {{ORE, 2, 2}};
    row.gold = 7;
    ConfigData::fantasy_boxDic.Add(BOX, std::make_shared<const Base_fantasy_box>(row));
  }
  void TearDown() override {
    ConfigData::fantasy_boxDic.Clear();
    GoodsUiTest::TearDown();
  }
  GoodsTip* ShowTip(const std::shared_ptr<GoodsVo>& vo, int32_t mtype) {
    GoodsTip::Show(vo, mtype);
    return GoodsTip::ist;
  }
  static bool Open(GoodsTip* tip) { return tip && tip->node()->activeSelf(); }
};

TEST_F(GoodsTipTest, NameDescriptionAndPictures) {
  // Has to run before any tip is shown: the instance is kept once made, so ist could no longer be
  // null.
  GoodsTip::Show(nullptr, 1);
  EXPECT_EQ(GoodsTip::ist, nullptr) << "no stack, no tip";

  GoodsTip* tip = ShowTip(Stack(BOX, 1), 0);
  ASSERT_TRUE(Open(tip));
  EXPECT_EQ(tip->node()->parent(), main->tipLayer);
  EXPECT_EQ(tip->goodsName->text, "<color=#ff00ff>精英宝箱</color>");
  EXPECT_EQ(tip->nameBg->sprite, "Goods/name_bg3");
  EXPECT_EQ(tip->colorBg->sprite, "Goods/color_3");
  EXPECT_EQ(tip->goodsPic->sprite, "Goods/201");
  EXPECT_EQ(tip->msg->text,
            "<color=#ffba00>说明：\n\u3000</color>打开获得奖励\n\n<color=#ffba00>获得途径：\n\u3000</color>精英怪掉落");

  ShowTip(Stack(GOLD_ORE, 1), 0);
  // GOLD_ORE has an empty production text, and the blank line that would precede the second
  // heading goes with it.
  EXPECT_EQ(tip->msg->text, "<color=#ffba00>说明：\n\u3000</color>锻造材料") << "no production, no second heading";
  EXPECT_EQ(GoodsTip::ist, tip) << "one tip, kept";
}

TEST_F(GoodsTipTest, UseButtonAndQuantityByTypeAndMenu) {
  struct Case {
    int32_t id;
    int64_t count;
    int32_t menu;
    bool useShown, areaShown;
    // The buttons are pressed in this order, one increase and then one reduction, so afterReduce
    // starts from afterIncrease and not from start.
    int64_t start, afterIncrease, afterReduce;
  };
  // With menu 1 a box starts at the lesser of its count and 200: 350 gives 200, an increase stays
  // at 200 and a reduction gives 199. With menu 0 the same stack starts at 350. Mystery boxes have
  // no such cap. Ore has no quantity area, and its number stays at 9 through both presses.
  const Case cases[] = {
      {BOX, 350, 1, true, true, 200, 200, 199},     {BOX, 5, 1, true, true, 5, 5, 4},
      {BOX, 350, 0, false, true, 350, 350, 349},  // a box in the reward popup
      {MYSTERY, 350, 1, true, true, 350, 350, 349}, {PACK, 3, 1, true, true, 3, 3, 2},
      {ORE, 9, 1, false, false, 9, 9, 9},           {ORE, 9, 0, false, false, 9, 9, 9},
  };
  for (const Case& c : cases) {
    // Adds the id, count and menu to a failure message, since all cases share the same
    // expectations.
    SCOPED_TRACE(std::to_string(c.id) + " x" + std::to_string(c.count) + " menu " + std::to_string(c.menu));
    GoodsTip* tip = ShowTip(Stack(c.id, c.count), c.menu);
    ASSERT_TRUE(Open(tip));
    EXPECT_EQ(tip->useBtn->node()->activeSelf(), c.useShown);
    EXPECT_EQ(tip->numArea->activeSelf(), c.areaShown);
    EXPECT_EQ(tip->useNum, c.start);
    if (c.areaShown) {
      EXPECT_EQ(tip->numTxt->text, std::to_string(c.start));
    }
    // The click event is raised directly, so the ore rows go through this step too although their
    // quantity area is hidden.
    tip->addBtn->onClick.Invoke();
    EXPECT_EQ(tip->useNum, c.afterIncrease);
    tip->reduceBtn->onClick.Invoke();
    EXPECT_EQ(tip->useNum, c.afterReduce);
    if (c.areaShown) {
      EXPECT_EQ(tip->numTxt->text, std::to_string(c.afterReduce));
    }
    // Closes the tip so that the next case is judged on a fresh opening.
    tip->Hide();
  }
}

TEST_F(GoodsTipTest, QuantityStaysWithinZeroAndTheLesserOfCountAndTwoHundred) {
  GoodsTip* tip = ShowTip(Stack(BOX, 2), 1);
  // Four presses on a stack of 2 run past the limit: 2, 1, 0 and then 0 again. The lower end is
  // zero, not one. Going up, the number stops at the count of 2.
  for (int i = 0; i < 4; ++i) tip->reduceBtn->onClick.Invoke();
  EXPECT_EQ(tip->useNum, 0);
  EXPECT_EQ(tip->numTxt->text, "0");
  for (int i = 0; i < 4; ++i) tip->addBtn->onClick.Invoke();
  EXPECT_EQ(tip->useNum, 2);

  // Shown again while open: the last stack's quantity area does not stay behind.
  ShowTip(Stack(ORE, 2), 1);
  EXPECT_FALSE(tip->numArea->activeSelf());
}

TEST_F(GoodsTipTest, OuterFrameFollowsTheContentUpToItsCap) {
  GoodsTip* tip = ShowTip(Stack(ORE, 1), 0);
  ASSERT_NE(tip->TipsContainer, nullptr);
  // The height is measured rather than written down, since it depends on how the text is laid out;
  // the frame has to be exactly 393 taller.
  const float shortH = tip->TipsContent->contentHeight();
  EXPECT_GT(shortH, 0);
  EXPECT_EQ(tip->TipsContainer->size, (engine::Vec2{550, shortH + 393}));

  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "第" + std::to_string(i) + "行\n";
  // Row 14 exists for this test alone and goes when TearDown clears the table.
  Row(14, "长说明", 1, 2, 14, 0, lines, "");
  ShowTip(Stack(14, 1), 0);
  // Content above 956 plus 393 would make a frame taller than 1349, so a height of 1250 shows the
  // cap at work.
  EXPECT_GT(tip->TipsContent->contentHeight(), 956);
  EXPECT_EQ(tip->TipsContainer->size, (engine::Vec2{550, 1250}));
}

TEST_F(GoodsTipTest, BoxesNeedTheirLevelAndOpenThroughTheBoxModel) {
  Bag({Stack(BOX, 350)});
  // The box row asks for level 10, so 9 is just too low and 10, set further down, is just enough.
  HeroModel::Ist().data->level = 9;
  GoodsTip* tip = ShowTip(GoodsModel::Ist().GetData(BOX), 1);
  tip->useBtn->onClick.Invoke();
  EXPECT_EQ(LastToast(), "小于使用等级");
  EXPECT_TRUE(Open(tip)) << "refused, the tip stays";
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BOX), 350);

  HeroModel::Ist().data->level = 10;
  // The tip stayed open after the refusal with its quantity at 200, so one reduction makes it 199
  // and leaves 350 - 199 = 151 boxes.
  tip->reduceBtn->onClick.Invoke();
  ASSERT_TRUE(tip->useBtn->Click());
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(BOX), 151) << "199 opened";
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ORE), 2 * 199) << "and paid";
  EXPECT_FALSE(Open(tip));
  ASSERT_NE(Reward::ist, nullptr);
  EXPECT_TRUE(Reward::ist->node()->activeSelf());
  EXPECT_EQ(Reward::ist->msg->text, "获得物品");
  EXPECT_EQ(Reward::ist->btnLable1->text, "确定(15)");
  // Entries are not merged across boxes: two for each of 199 boxes make 398.
  EXPECT_EQ(Reward::ist->list.size(), 2u * 199);
}

TEST_F(GoodsTipTest, MysteryBoxesMakeRedMysteryItemsEvenWithAFullBag) {
  // Fills colour 5 for types 1 to 8, so that a made item of any of these types finds a row.
  for (int32_t t = 1; t <= 8; ++t) {
    Base_mystery row;
    row.type = t;
    row.qua = 5;
    row.color = 5;
    ConfigData::mysteryDic.Add(PairKey{t, 5}, std::make_shared<const Base_mystery>(row));
  }
  // With a limit of 0 the mystery bag counts as full from the start, yet both items must still
  // arrive.
  MysteryModel::Ist().MaxNum = 0;
  Bag({Stack(MYSTERY, 3), Stack(OTHER_MYSTERY, 5)});
  GoodsTip* tip = ShowTip(GoodsModel::Ist().GetData(MYSTERY), 1);
  // Lowers the quantity from 3 to 2, which leaves one box in the bag and makes two items.
  tip->reduceBtn->onClick.Invoke();
  ASSERT_TRUE(tip->useBtn->Click());
  EXPECT_EQ(LastToast(), "使用成功，请到神秘装备背包查看");
  EXPECT_FALSE(Open(tip));
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(MYSTERY), 1);
  // A reference to the model's live list, so the size check after the second attempt sees the
  // state at that time.
  const auto& made = MysteryModel::Ist().list;
  ASSERT_EQ(made.size(), 2u);
  for (const auto& vo : made) EXPECT_EQ(vo->Qua(), 5);

  // Any mystery box's tip spends goods 301; too few of them makes nothing.
  tip = ShowTip(GoodsModel::Ist().GetData(OTHER_MYSTERY), 1);
  // The quantity starts at 5, the count of the other box, but only one of goods 301 is left. The
  // whole request is refused instead of one item being made.
  ASSERT_TRUE(tip->useBtn->Click());
  EXPECT_EQ(LastToast(), "数量不足");
  EXPECT_TRUE(Open(tip));
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(MYSTERY), 1);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(OTHER_MYSTERY), 5);
}

TEST_F(GoodsTipTest, VoucherPacksTurnIntoVouchersWithTheirOwnToasts) {
  Bag({Stack(PACK, 3)});
  // The model is shared, so the test measures the gain and does not assume a starting balance.
  const int64_t before = GameModel::Ist().voucher;
  GoodsTip* tip = ShowTip(GoodsModel::Ist().GetData(PACK), 1);
  tip->reduceBtn->onClick.Invoke();
  tip->useBtn->onClick.Invoke();
  // Two packs of 328 vouchers each make 656.
  EXPECT_EQ(GameModel::Ist().voucher - before, 656);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(PACK), 1);
  EXPECT_EQ(LastToast(), "使用成功");
  EXPECT_FALSE(Open(tip));

  // This stack is made up and claims 5 while one pack is left in the bag, so the refusal shows
  // that the bag's own count decides.
  tip = ShowTip(Stack(PACK, 5), 1);  // more than the bag holds
  tip->useBtn->onClick.Invoke();
  EXPECT_EQ(LastToast(), "数量不足");
  EXPECT_EQ(GameModel::Ist().voucher - before, 656);
}

}  // namespace
