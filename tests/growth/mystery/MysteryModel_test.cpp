/*
 * Checks the rules of mystery items without a view: how stats are derived, what levelling and
 * starring need and cost, what dismantling pays, and how wearing an item reaches the hero. A test
 * puts items into the fixture's model, calls an operation, then reads back the item, the goods
 * balances and the toasts. The hero level, balances, recovery points and toast list are shared
 * through singletons and statics, so a test sets or clears them just before the step it measures.
 * Goods go by number here: 17 is silver ore, 18 mithril ore and 19 the ore that stars cost.
 */
#include "growth/mystery/MysteryModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/GoodsVo.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/PowerUtil.h"
#include "tests/growth/mystery/MysteryFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using mysterytest::Toasts;

// An item's position is compared as a plain int32_t, so the enum values are converted once here.
constexpr int32_t kBag = static_cast<int32_t>(EQUIP_POS::bag);
constexpr int32_t kUse = static_cast<int32_t>(EQUIP_POS::use);

class MysteryModelTest : public mysterytest::MysteryTest {};

TEST_F(MysteryModelTest, StatsComeFromTheRowScaledByTheLevelThenTheAttributes) {
  Base_mystery row;
  row.type = 9;  // a key of its own, beside the fixture's rows
  row.qua = 3;
  row.color = 3;
  row.rate = 10;
  row.atk_x = 2.0f;
  row.def_x = 3.0f;
  row.mhp_x = 1.2f;
  row.res_x = 0.3f;
  row.atk = 999;  // replaced by the formula
  row.crit = 50;  // kept as the row gives it
  ConfigData::mysteryDic.Add(PairKey{9, 3}, std::make_shared<const Base_mystery>(row));
  // Gives level 7 the factor 9. Each power stat is the row's coefficient times its rate of 10
  // times this factor, divided by a constant of that stat.
  mysterytest::AddLevelRow(7, 10, 0, 9.0f);

  MysteryVo vo(9, 3, 7, 4, kBag);
  EXPECT_EQ(vo.level, 7);
  EXPECT_EQ(vo.star_up_num, 4);
  EXPECT_EQ(vo.atk, 100);  // 2 × 10 × 9 / 1.8
  EXPECT_EQ(vo.def, 225);  // 270 / 1.2
  EXPECT_EQ(vo.mhp, 900);  // 108 / 0.12
  EXPECT_EQ(vo.hp_res, 45);  // 27 / 0.6
  EXPECT_EQ(vo.crit, 50);

  // Type 1 adds to attack and type 6 to crit. The lists are plain data, so the totals follow when
  // Calculate runs: attack is 100 + 7 + 3 = 110, crit is 50 + 300 = 350.
  vo.enchantList = {mysterytest::Attr(1, 7), mysterytest::Attr(6, 300)};
  vo.starEnchantList = {mysterytest::Attr(1, 3)};
  vo.Calculate();
  EXPECT_EQ(vo.atk, 110);
  EXPECT_EQ(vo.crit, 350);
  EXPECT_EQ(vo.power, PowerUtil::Power(vo));
  EXPECT_GT(vo.power, 0);

  MysteryVo noLevel(9, 3, 8, 0, kBag);  // no level row: the power stats are 0
  EXPECT_EQ(noLevel.atk, 0);
  EXPECT_EQ(noLevel.mhp, 0);
  EXPECT_EQ(noLevel.crit, 50);
  // There is no row for quality 9. The item can still be built and asked for its colour and stone
  // count, which both read 0.
  MysteryVo noRow(9, 9, 7, 0, kBag);
  EXPECT_EQ(noRow.Color(), 0);
  EXPECT_EQ(noRow.StoneNum(), 0);
}

TEST_F(MysteryModelTest, TheHeroLevelCapsItemLevels) {
  for (int32_t lv = 2; lv <= 30; ++lv) mysterytest::AddLevelRow(lv, 10, 0, 1.0f);
  // The caps match (hero − 60) / 10 × 10 in integer division, which truncates towards zero: 79
  // gives 19 / 10 = 1, so 10, while 55 gives −5 / 10 = 0. At 45 the result is −10, so a caller
  // that shows the cap must expect a negative number.
  const struct { int32_t hero, cap; } caps[] = {{69, 0}, {70, 10}, {79, 10}, {80, 20}, {55, 0}, {45, -10}};
  for (auto c : caps) {
    HeroModel::Ist().data->level = c.hero;
    EXPECT_EQ(MysteryVo::MAX_LV(), c.cap) << "hero level " << c.hero;
  }

  auto vo = model.list.emplace_back(mysterytest::Item(1, 3, 1));
  // Ore is plentiful, which leaves the cap of 0 as the reason for the refusal. The balance check
  // below shows that a refused level costs nothing.
  GoodsModel::Ist().AddData(18, 1000);
  HeroModel::Ist().data->level = 69;
  MessageModel::msgList.clear();
  EXPECT_FALSE(vo->UpLevel());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"等级已达上限，请先提升人物等级"}));
  EXPECT_EQ(GoodsModel::Ist().GetNum(18), 1000);

  HeroModel::Ist().data->level = 70;
  // Nine steps from level 1 to 10 at 10 mithril each: 1000 − 90 = 910.
  for (int32_t i = 1; i < 10; ++i) ASSERT_TRUE(vo->UpLevel()) << i;
  EXPECT_EQ(vo->level, 10);
  EXPECT_EQ(vo->basic_lv->id, 10);
  EXPECT_EQ(GoodsModel::Ist().GetNum(18), 910);
  EXPECT_EQ(vo->Check_Up(), 3) << "level 10 is the cap at hero level 70";

  // Leaves 5 mithril, less than the 10 a level costs. Now both the stock and the cap stand in the
  // way, and the result 2 shows that the stock is tested first.
  GoodsModel::Ist().UseGoods(18, 905);
  MessageModel::msgList.clear();
  EXPECT_EQ(vo->Check_Up(), 2) << "short of mithril at the cap: the shortage is told";
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));

  // The cap is now 140 and ore is ample, so the missing row for level 31 is what stops the item.
  // This case has its own code and stays silent.
  HeroModel::Ist().data->level = 200;
  GoodsModel::Ist().AddData(18, 10000);
  vo->level = 30;
  MessageModel::msgList.clear();
  EXPECT_EQ(vo->Check_Up(), 1) << "no row for level 31";
  EXPECT_TRUE(Toasts().empty());
  vo->level = 12;
  // Level 12 has a next row, ore and room under the cap, so the refusal comes from the mark for
  // another player's item.
  vo->other = true;
  EXPECT_FALSE(vo->UpLevel());
  EXPECT_EQ(vo->level, 12);
}

TEST_F(MysteryModelTest, StarsNeedTwentyLevelsEachAndStopAtTen) {
  GoodsModel::Ist().AddData(19, 100000);
  struct Case {
    int32_t level, stars;
    bool ok;
    const char* toast;
  };
  // With s stars an item needs level 20 × (s + 1): the second star needs 40, so level 20 with one
  // star is refused. At ten stars, level 219 still gets the level message and 220 the limit
  // message, so the level is tested before the limit.
  for (Case c : {Case{19, 0, false, "等级不足，请提升20的倍数等级"}, Case{20, 0, true, ""},
                 Case{20, 1, false, "等级不足，请提升20的倍数等级"}, Case{40, 1, true, ""},
                 Case{219, 10, false, "等级不足，请提升20的倍数等级"}, Case{220, 10, false, "升星已达上限"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " stars " + std::to_string(c.stars));
    auto vo = model.list.emplace_back(mysterytest::Item(1, 4, c.level));
    // A star copies the type of an extra attribute. Without one here, the cases expected to
    // succeed would be refused too.
    vo->enchantList = {mysterytest::Attr(3, 40)};
    vo->starEnchantList.assign(static_cast<size_t>(c.stars), mysterytest::Attr(1, 1));
    const int64_t silver = GoodsModel::Ist().GetBigNum(19);
    MessageModel::msgList.clear();
    EXPECT_EQ(vo->UpStar(), c.ok);
    EXPECT_EQ(vo->Star(), c.stars + (c.ok ? 1 : 0));
    EXPECT_EQ(Toasts(), c.ok ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
    // The price is the table entry at the star count before the upgrade; a refusal takes nothing.
    EXPECT_EQ(silver - GoodsModel::Ist().GetBigNum(19), c.ok ? MysteryVo::star_lv[static_cast<size_t>(c.stars)] : 0);
  }
}

TEST_F(MysteryModelTest, TenStarsCostAllTheTableAndResetsGiveHalfTheLastBack) {
  auto vo = model.list.emplace_back(mysterytest::Item(3, 5, 200));
  vo->enchantList = {mysterytest::Attr(2, 5), mysterytest::Attr(9, 500)};
  GoodsModel::Ist().AddData(19, 844);
  auto& rnd = testsupport::UseScriptedRandom();
  // Scripts the first two picks from enchantList: index 1 is the attribute of type 9, index 0 the
  // one of type 2.
  rnd.ints = {1, 0};
  for (int32_t i = 0; i < 10; ++i) ASSERT_TRUE(vo->UpStar()) << i;
  EXPECT_EQ(GoodsModel::Ist().GetNum(19), 0) << "844 for all ten";
  EXPECT_EQ(vo->starEnchantList[0].type, 9) << "a star repeats the type of a drawn attribute";
  EXPECT_EQ(vo->starEnchantList[1].type, 2);
  EXPECT_EQ(vo->starEnchantList[0].flow, 120) << "rolled at the red colour";
  EXPECT_EQ(vo->GetTotalStarNum(), 844);
  EXPECT_EQ(vo->GetNextStarNum(), 0) << "nothing past the table's end";
  EXPECT_EQ(vo->GetCurrentStarNum(), 100);
  EXPECT_EQ(vo->star_up_num, 10);

  // Reduces the item to three stars. The third star cost 24, so the reset pays back 12 and leaves
  // two stars, whose next price is 24 again.
  vo->starEnchantList.resize(3);
  model.ResetStar(vo);
  EXPECT_EQ(GoodsModel::Ist().GetNum(19), 12);
  EXPECT_EQ(vo->Star(), 2);
  EXPECT_EQ(vo->GetNextStarNum(), 24);
  vo->starEnchantList.clear();
  vo->Calculate();
  MessageModel::msgList.clear();
  // With no star to take away, the reset pays nothing: the balance stays at the 12 from before.
  model.ResetStar(vo);
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"未升星，无需重置"}));
  EXPECT_EQ(GoodsModel::Ist().GetNum(19), 12);
  vo->starEnchantList.assign(11, mysterytest::Attr(1, 1));  // more than play makes: still in the table
  EXPECT_EQ(vo->GetCurrentStarNum(), 100);
  EXPECT_EQ(vo->GetNextStarNum(), 0);
  EXPECT_EQ(vo->GetTotalStarNum(), 844);
}

TEST_F(MysteryModelTest, AStarUpWithoutAttributesOrStockTakesNothing) {
  // Level 40 and 8 ore would pay for a first star, so the empty attribute list is the reason for
  // this refusal.
  auto bare = model.list.emplace_back(mysterytest::Item(1, 2, 40));
  GoodsModel::Ist().AddData(19, 8);
  EXPECT_FALSE(bare->UpStar());
  EXPECT_EQ(GoodsModel::Ist().GetNum(19), 8);
  EXPECT_EQ(bare->Star(), 0);

  auto vo = model.list.emplace_back(mysterytest::Item(1, 2, 40));
  vo->enchantList = {mysterytest::Attr(1, 3)};
  // Leaves 7 ore, one short of the first star's price of 8.
  GoodsModel::Ist().UseGoods(19, 1);
  MessageModel::msgList.clear();
  EXPECT_FALSE(vo->UpStar());
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"材料不足"}));
  vo->other = true;
  // Brings the stock back to 8, so the ownership mark alone blocks the upgrade.
  GoodsModel::Ist().AddData(19, 1);
  EXPECT_FALSE(vo->UpStar());
  EXPECT_EQ(GoodsModel::Ist().GetNum(19), 8);

  vo->other = false;
  MessageModel::msgList.clear();
  // The argument is an index into enchantList. The list has one entry, so 1 is out of range and 0
  // is valid.
  EXPECT_FALSE(vo->TurnGold(1));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"选择的词条不存在！"}));
  const int32_t atk = vo->atk;
  EXPECT_TRUE(vo->TurnGold(0));
  EXPECT_EQ(vo->Star(), 1);
  EXPECT_GT(vo->atk, atk) << "the star counts at once";
  EXPECT_EQ(GoodsModel::Ist().GetNum(19), 8) << "a chosen star takes no ore";
  // A chosen star is not counted here, whereas ten rolled stars bring this counter to 10.
  EXPECT_EQ(vo->star_up_num, 0);
}

TEST_F(MysteryModelTest, DismantlingPaysByColourLevelAndQuality) {
  mysterytest::AddLevelRow(4, 10, 30, 1.0f);
  struct Case {
    int32_t qua;
    int64_t silver, mithril;
    int32_t recovery;
  };
  // Every mithril amount contains the 30 from the level row above, for example 130 = 100 + 30 and
  // 5030 = 5000 + 30. Silver starts at quality 3, and a recovery point is earned at quality 5.
  for (Case c :
       {Case{1, 0, 130, 0}, Case{2, 0, 230, 0}, Case{3, 1, 630, 0}, Case{4, 3, 2030, 0}, Case{5, 5, 5030, 1}}) {
    SCOPED_TRACE("quality " + std::to_string(c.qua));
    // Empties the goods and the recovery points so that the balances below are this round's payout
    // and not a running sum.
    GoodsModel::Ist().list.clear();
    MysteryModel::recovery = 0;
    auto vo = model.list.emplace_back(mysterytest::Item(2, c.qua, 4));
    MessageModel::msgList.clear();
    EXPECT_TRUE(model.SellMystery(vo));
    EXPECT_TRUE(model.list.empty());
    EXPECT_EQ(GoodsModel::Ist().GetBigNum(17), c.silver);
    EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), c.mithril);
    EXPECT_EQ(MysteryModel::recovery, c.recovery);
    // The mithril toast comes first. A payout of 0 silver has no toast, so the wanted list is
    // built to match.
    std::vector<std::string> want = {"获得" + std::to_string(c.mithril) + "秘银矿石"};
    if (c.silver) want.push_back("获得" + std::to_string(c.silver) + "银矿石");
    EXPECT_EQ(Toasts(), want);
  }
}

TEST_F(MysteryModelTest, TheBagButtonTakesOnlyFreeItemsUpToPurple) {
  // Each of these four items is barred for a reason of its own: a lock, being worn, and two
  // qualities above the limit of 3.
  auto locked = model.list.emplace_back(mysterytest::Item(1, 1, 1));
  locked->locked = 1;
  auto worn = model.list.emplace_back(mysterytest::Item(2, 2, 1, kUse));
  model.list.push_back(mysterytest::Item(3, 4, 1));
  model.list.push_back(mysterytest::Item(4, 5, 1));
  MessageModel::msgList.clear();
  log.clear();
  // When nothing qualifies, the call also stays quiet: no toast and no event for the views.
  EXPECT_EQ(model.BreakMystery(nullptr, 3), 0);
  EXPECT_EQ(model.list.size(), 4u);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_TRUE(log.empty());

  auto green = model.list.emplace_back(mysterytest::Item(5, 1, 1));
  auto purple = model.list.emplace_back(mysterytest::Item(6, 3, 1));
  EXPECT_EQ(model.BreakMystery(nullptr, 3), 2);
  EXPECT_EQ(model.list.size(), 4u);
  // Two items went, yet the list event came once for the whole batch.
  EXPECT_EQ(log, (std::vector<std::string>{"list"}));

  // A starred item is refused with a toast because dismantling would lose its stars; the player
  // has to reset it first.
  auto starred = model.list.emplace_back(mysterytest::Item(7, 2, 20));
  starred->starEnchantList = {mysterytest::Attr(1, 1)};
  MessageModel::msgList.clear();
  EXPECT_FALSE(model.SellMystery(starred));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{"已升星的装备请先重置再分解"}));
  EXPECT_FALSE(model.SellMystery(locked));
  EXPECT_FALSE(model.SellMystery(worn));
  EXPECT_FALSE(model.SellMystery(mysterytest::Item(1, 1, 1))) << "an item from elsewhere is never paid for";
  EXPECT_EQ(model.list.size(), 5u);
}

TEST_F(MysteryModelTest, TotalsSaturate) {
  // With this amount in the level row, adding the quality's share would pass the int32_t range, so
  // StoneNum has to stop at the maximum.
  mysterytest::AddLevelRow(2, 1, std::numeric_limits<int32_t>::max() - 10, 1.0f);
  auto vo = mysterytest::Item(1, 5, 2);
  EXPECT_EQ(vo->StoneNum(), std::numeric_limits<int32_t>::max());
  model.list = {vo, mysterytest::Item(2, 5, 2)};
  MysteryModel::recovery = std::numeric_limits<int32_t>::max();
  // The limit is inclusive: 5 takes the items of quality 5. Each also earns a recovery point,
  // which must not wrap the full counter round.
  EXPECT_EQ(model.BreakMystery(nullptr, 5), 2);
  // The balance is wider than int32_t and holds both payouts. The factor is widened before
  // multiplying, or the expected value itself would overflow.
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), 2 * int64_t{std::numeric_limits<int32_t>::max()});
  EXPECT_EQ(MysteryModel::recovery, std::numeric_limits<int32_t>::max());
}

TEST_F(MysteryModelTest, WearingMovesTheOldItemToTheEndAndFeedsTheHero) {
  // Called for its effect alone, so that the hero singleton exists before the first item is worn.
  HeroModel::Ist();
  auto oldItem = model.list.emplace_back(mysterytest::Item(1, 2, 1));
  auto other = model.list.emplace_back(mysterytest::Item(2, 3, 1));
  auto newItem = model.list.emplace_back(mysterytest::Item(1, 4, 1));
  ASSERT_TRUE(model.OnMystery(oldItem));
  const int64_t before = HeroModel::Ist().data->power;
  EXPECT_EQ(HeroModel::Ist().data->mysteryPro.atk, oldItem->atk);
  log.clear();
  ASSERT_TRUE(model.OnMystery(newItem));
  const int64_t withNew = HeroModel::Ist().data->power;
  EXPECT_EQ(log, (std::vector<std::string>{"change", "vo", "list"}));
  // The replaced item leaves its place at the front and goes to the back, while the new one keeps
  // its place.
  EXPECT_EQ(model.list, (MysteryVoList{other, newItem, oldItem}));
  EXPECT_EQ(oldItem->pos, kBag);
  EXPECT_EQ(model.GetMysteryUsed(1), newItem);
  EXPECT_EQ(model.GetMysteryUsed(), (MysteryVoList{newItem}));
  // The lookup by type returns bag items, so the worn item of the same type is missing.
  EXPECT_EQ(model.GetMysteryListByType(1), (MysteryVoList{oldItem}));
  EXPECT_EQ(HeroModel::Ist().data->mysteryPro.atk, newItem->atk);
  EXPECT_GT(HeroModel::Ist().data->power, before);
  EXPECT_EQ(model.BagNum(), 2);

  // An item already in the bag cannot be taken off, so this call reports false.
  EXPECT_FALSE(model.OffMystery(oldItem));
  ASSERT_TRUE(model.OffMystery(newItem));
  EXPECT_EQ(model.list.back(), newItem);
  EXPECT_EQ(HeroModel::Ist().data->mysteryPro.atk, 0);
  EXPECT_LT(HeroModel::Ist().data->power, withNew);
}

TEST_F(MysteryModelTest, TheBestBagItemMustBeatTheWornColour) {
  auto worn = model.list.emplace_back(mysterytest::Item(1, 3, 1, kUse));
  // Level 50 does not help: with equal colour the bag item is not counted as better than the worn
  // one.
  auto same = model.list.emplace_back(mysterytest::Item(1, 3, 50));
  EXPECT_EQ(model.BestMysteryOnBag(1), nullptr);
  EXPECT_FALSE(model.CheckForUse(same));
  auto better = model.list.emplace_back(mysterytest::Item(1, 4, 1));
  auto alsoBetter = model.list.emplace_back(mysterytest::Item(1, 4, 9));
  EXPECT_EQ(model.BestMysteryOnBag(1), better) << "the first of equal colour";
  // CheckForUse compares with the worn item and not with the rest of the bag, so the second of two
  // equal items passes as well.
  EXPECT_TRUE(model.CheckForUse(alsoBetter));
  EXPECT_FALSE(model.CheckForUse(worn));
  EXPECT_EQ(model.BestMysteryOnBag(2), nullptr);
  // Nothing is worn in slot 2, so even the lowest quality is an improvement.
  auto lone = model.list.emplace_back(mysterytest::Item(2, 1, 1));
  EXPECT_EQ(model.BestMysteryOnBag(2), lone);
  EXPECT_TRUE(model.CheckForUse(lone));
}

TEST_F(MysteryModelTest, SortingGoesBySlotTypeQualityAndLevel) {
  auto a = mysterytest::Item(2, 1, 1), b = mysterytest::Item(1, 5, 1), c = mysterytest::Item(1, 1, 50),
       d = mysterytest::Item(1, 1, 1);
  model.list = {a, b, c, d};
  model.SortMystery();
  // Ascending by each key in turn: type 1 comes before type 2, then quality 1 before 5, then level
  // 1 before 50.
  EXPECT_EQ(model.list, (MysteryVoList{d, c, b, a}));
  EXPECT_EQ(MysteryModel::CompareMystery(d, mysterytest::Item(1, 1, 1)), 0);
}

TEST_F(MysteryModelTest, TheDailyBoxGivesItsOres) {
  auto& rnd = testsupport::UseScriptedRandom();
  // The draws are used in order: the chance of the star ore, then the silver amount, then the
  // mithril amount. Here 1999 still wins the star ore, and 2000 below does not.
  rnd.ints = {1999, 8, 500};
  MixList box = MysteryModel::MysteryBoxGoods();
  ASSERT_EQ(box.size(), 3u);
  EXPECT_EQ(box[0]->gvo->id, 19);
  EXPECT_EQ(box[0]->gvo->num, 1);
  EXPECT_EQ(box[1]->gvo->id, 17);
  EXPECT_EQ(box[1]->gvo->num, 8);
  EXPECT_EQ(box[2]->gvo->id, 18);
  EXPECT_EQ(box[2]->gvo->num, 500);
  EXPECT_EQ(rnd.order, "iii");

  rnd.ints = {2000, 4, 200};
  // Read before opening, because the box moves advts to 120 past the current time.
  const int32_t now = TimerModel::NowTime();
  MysteryModel::OpenMysteryBox();
  EXPECT_EQ(MysteryModel::advts, now + 120);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(19), 0);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(17), 4);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(18), 200);
}

}  // namespace
