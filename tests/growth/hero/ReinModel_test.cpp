/*
 * Exercises rebirth from its config rows up to the hero: levelling the rebirth record, trading
 * experience between hero and record in both directions, and upgrading rebirth equipment with ore.
 * The models are singletons, so the fixture fills the config tables first and then replaces the
 * record, and tests swap in their own hero and goods. A successful change raises event_ReinChange,
 * which the fixture counts and through which HeroModel recomputes the hero; a refusal leaves the
 * state alone and at most adds a toast. Tests that compare hero stats run HeroModel's Init first,
 * so that the starting values already include the rebirth stats.
 */
#include "growth/hero/ReinModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Rebirth levels 0 to 2 and 30 (3 to 29 have no row), equipment types 1 (open at once) and 2
// (open at rebirth level 2), and equipment levels 0, 1, 2, 100 and 101.
class ReinModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Level(0, 100, 0);
    Level(1, 200, 30);
    Level(2, 300, 60);
    Level(30, 500, 900);
    EquipType(1, 0);
    EquipType(2, 2);
    EquipLevel(0, 10, 0);
    EquipLevel(1, 0, 1800);  // a free step
    EquipLevel(2, 40, 3600);
    EquipLevel(100, 50, 9000);
    EquipLevel(101, 60, 9900);
    model.data = std::make_shared<ReinVo>();  // made again now that its row is there
    MessageModel::msgList.clear();
    token = ReinModel::event_ReinChange.Add([this] { ++changes; });
  }
  // The listener captures this fixture, and the event outlives it; left in place it would count
  // into a destroyed object on the next change.
  void TearDown() override { ReinModel::event_ReinChange.Remove(token); }

  static void Level(int32_t lv, int64_t exp_lim, int32_t atk) {
    Base_rein row;
    row.lv = lv;
    row.exp_lim = exp_lim;
    row.atk = atk;
    row.def = atk / 2;
    row.mhp = atk * 10;
    row.crit = lv * 20;
    ConfigData::reinDic.Add(lv, std::make_shared<const Base_rein>(row));
  }
  // Shares of half, 0.6, 0.3 and 0.6 of the level's power (with rate 2): the split stats come
  // out whole and the item's power is twice the level's.
  static void EquipType(int32_t type, int32_t open) {
    Base_rein_equip row;
    row.type = type;
    row.qua = 5;
    row.open = open;
    row.rate = 2;
    row.atk_x = 0.25f;
    row.def_x = 0.3f;
    row.mhp_x = 0.15f;
    row.res_x = 0.3f;
    ConfigData::reinEquipDic.Add(type, std::make_shared<const Base_rein_equip>(row));
  }
  // exp is the ore that the step up from this level costs, not the price of reaching it; pow is
  // the power that an item at this level splits among its stats.
  static void EquipLevel(int32_t id, int32_t exp, float pow) {
    Base_rein_equip_lv row;
    row.id = id;
    row.exp = exp;
    row.pow = pow;
    ConfigData::reinEquipLvDic.Add(id, std::make_shared<const Base_rein_equip_lv>(row));
  }
  // Replaces the hero held by the singleton, so a reference from an earlier call must not be used
  // after the next one.
  static HeroVo& NewHero(int32_t level, int64_t exp = 0) {
    HeroModel::Ist().data = std::make_shared<HeroVo>(level);
    HeroModel::Ist().data->exp = exp;
    return *HeroModel::Ist().data;
  }
  static void SetOre(int64_t n) {
    GoodsModel::Ist().SetData(GoodsVoList{std::make_shared<GoodsVo>(ReinModel::MATERIAL_ID, n)});
  }
  // Empties the list as it reads, so each check sees just the toasts raised since the one before.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out(MessageModel::msgList.begin(), MessageModel::msgList.end());
    MessageModel::msgList.clear();
    return out;
  }
  using Texts = std::vector<std::string>;

  HeroModel& heroModel = HeroModel::Ist();  // subscribed to the rebirth changes from here on
  ReinModel& model = ReinModel::Ist();
  int changes = 0;
  EventToken token = 0;
};

TEST_F(ReinModelTest, ANewRecordIsLevelZeroWithTheStatsOfItsRowAndNoEquipment) {
  const ReinVo& r = *model.data;
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.exp, 0);
  EXPECT_EQ(r.exp_lim, 100);
  EXPECT_TRUE(model.list.empty());
  EXPECT_EQ(model.Elv(), 0);
  BasePro sum = model.CalcHeroRein();
  EXPECT_EQ(sum.atk + sum.def + sum.mhp + sum.crit, 0);

  ConfigData::reinDic.Clear();
  ReinVo none;
  ASSERT_NE(none.basic, nullptr);
  EXPECT_EQ(none.exp_lim, 0) << "without a level-0 row: no stats and no next level";
  EXPECT_EQ(none.power, 0);
}

// The checks run in a fixed order: next level, then experience, then hero level. Reaching the
// limit exactly is enough, as 200 of 200 shows, and the step from rebirth level 1 needs a hero of
// level 140.
TEST_F(ReinModelTest, CheckUpLevelRefusesWithTheFirstMatchingToast) {
  const struct {
    int32_t level;
    int64_t exp;
    int32_t heroLevel;
    bool ok;
    const char* toast;
  } cases[] = {
      {30, kMax, 150, false, "已经达到上限"},  // the top level, whatever the experience
      {5, kMax, 150, false, "已经达到上限"},  // a level without a row has no next level
      {1, 199, 139, false, "修为不足"},  // experience is told before the hero level
      {1, 200, 139, false, "功能未开启"},     {1, 200, 140, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    model.data->Config(c.level);
    model.data->exp = c.exp;
    NewHero(c.heroLevel);
    EXPECT_EQ(model.CheckUpLevel(), c.ok);
    EXPECT_EQ(Toasts(), c.toast ? Texts{c.toast} : Texts{});
  }
}

// 250 experience against a limit of 200 leaves 50 at level 2. The hero gains the difference
// between the two rows, 60 - 30 = 30 attack, because the old rebirth stats are replaced and not
// added to.
TEST_F(ReinModelTest, UpLevelSpendsTheLimitAndTheHeroTakesTheNewStatsAndCap) {
  HeroVo& hero = NewHero(150);
  model.data->Config(1);
  model.data->exp = 250;
  heroModel.Init();
  const int32_t atk = hero.atk;
  const int64_t power = hero.power;
  EXPECT_EQ(hero.reinPro.atk, 30);

  model.UpLevel();
  EXPECT_EQ(model.data->level, 2);
  EXPECT_EQ(model.data->exp, 50);
  EXPECT_EQ(model.data->exp_lim, 300);
  EXPECT_EQ(model.data->atk, 60);
  EXPECT_EQ(model.data->crit, 40);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(hero.reinPro.atk, 60);
  EXPECT_EQ(hero.atk, atk + 30);
  EXPECT_GT(hero.power, power);

  // The 50 left over is below the new limit of 300.
  model.UpLevel();
  EXPECT_EQ(Toasts(), Texts{"修为不足"});
  EXPECT_EQ(model.data->level, 2) << "a refusal changes nothing";
  EXPECT_EQ(changes, 1);

  // Rebirth level 2: the goods and idle experience cap is 220.
  HeroVo& capped = NewHero(215);
  // Far more experience than five levels need, so it is the cap and not the amount that stops the
  // hero at 220.
  capped.AddExp(kMax / 2);
  EXPECT_EQ(capped.level, 220);
}

// The hero needs level 140 and at least 5000000000 experience; 100000 of it makes one rebirth
// point, so the minimum gives 50000. Success empties the hero's experience without touching the
// level, and a refusal takes nothing and raises no event.
TEST_F(ReinModelTest, ExchangeTurnsAllHeroExperienceIntoRebirthExperience) {
  const struct {
    int32_t heroLevel;
    int64_t heroExp;
    int64_t reinExp;  // after, from 0
    const char* toast;
  } cases[] = {
      {150, 5000000000, 50000, nullptr},
      {150, 5000099999, 50000, nullptr},  // the remainder is lost
      {150, 4999999999, 0, "经验值不够"},
      {139, 6000000000, 0, "等级未达到140级"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heroExp);
    model.data->exp = 0;
    changes = 0;
    HeroVo& hero = NewHero(c.heroLevel, c.heroExp);
    model.Exchange();
    EXPECT_EQ(Toasts(), c.toast ? Texts{c.toast} : Texts{});
    EXPECT_EQ(model.data->exp, c.reinExp);
    EXPECT_EQ(hero.exp, c.toast ? c.heroExp : 0);
    EXPECT_EQ(hero.level, c.heroLevel);
    EXPECT_EQ(changes, c.toast ? 0 : 1);
  }
  // The 60000 points gained would wrap past the limit with only 10 to spare; the sum has to
  // saturate.
  model.data->exp = kMax - 10;
  NewHero(150, 6000000000);
  model.Exchange();
  EXPECT_EQ(model.data->exp, kMax) << "the rebirth experience stops at the 64-bit limit";
}

TEST_F(ReinModelTest, PickUpGivesTheHeroOneHundredThousandPerPointAndNeverOverflows) {
  model.PickUp();
  EXPECT_EQ(Toasts(), Texts{"提取经验不足！"});
  EXPECT_EQ(changes, 0);

  HeroVo& hero = NewHero(150);
  model.data->exp = 3;
  model.PickUp();
  EXPECT_EQ(hero.exp, 300000);
  EXPECT_EQ(model.data->exp, 0);
  EXPECT_EQ(changes, 1);

  // At its cap the hero gathers up to 20 levels' worth; a gain of 9.2e18 would pass the 64-bit
  // limit: only what the hero's experience can hold is given, the rest stays rebirth experience.
  HeroVo& top = NewHero(200);
  model.data->exp = kMax;
  model.PickUp();
  // Dividing and multiplying back gives the largest whole number of points that fits:
  // 92233720368547 points, or 9223372036854700000 experience.
  EXPECT_EQ(top.exp, kMax / ReinModel::EXCHANGE_VAL * ReinModel::EXCHANGE_VAL);
  EXPECT_EQ(model.data->exp, kMax - kMax / ReinModel::EXCHANGE_VAL);
  // The room left is 75807, less than the 100000 that one point is worth, so no point can move.
  model.PickUp();
  EXPECT_EQ(top.exp, kMax / ReinModel::EXCHANGE_VAL * ReinModel::EXCHANGE_VAL) << "no room left: nothing moves";
  EXPECT_EQ(model.data->exp, kMax - kMax / ReinModel::EXCHANGE_VAL);
}

// A stat is level power × rate × share, divided by that stat's weight in the power formula. For
// attack that is 1800 × 2 × 0.25 / 1.8 = 500, and for life 1800 × 2 × 0.15 / 0.12 = 4500. A
// missing type or level row gives zero stats instead of failing.
TEST_F(ReinModelTest, EquipmentStatsSplitTheLevelPowerByTheTypeShares) {
  ReinEquipVo item(1, 1);
  EXPECT_EQ(item.atk, 500);
  EXPECT_EQ(item.def, 900);
  EXPECT_EQ(item.mhp, 4500);
  EXPECT_EQ(item.hp_res, 1800);
  EXPECT_EQ(item.power, 3600) << "the shares sum to 2";

  ReinEquipVo zero(1, 0);
  EXPECT_EQ(zero.power, 0);
  ReinEquipVo noType(9, 1);
  EXPECT_EQ(noType.basic->type, 9) << "an unknown type keeps its type";
  EXPECT_EQ(noType.atk + noType.def + noType.mhp + noType.hp_res, 0);
  ReinEquipVo noLevel(1, 50);
  EXPECT_EQ(noLevel.atk + noLevel.def + noLevel.mhp + noLevel.hp_res, 0);
}

// Code 0 allows the upgrade, 2 means too little ore, 3 an unmet rebirth level or the top equipment
// level, and 1 a missing row, which is refused without a toast. The cost comes from the row of the
// current level, so level 0 needs 10 ore.
TEST_F(ReinModelTest, CheckUpGivesItsCodeAndToast) {
  const struct {
    int32_t type, level, reinLevel;
    int64_t ore;
    int32_t code;
    const char* toast;
  } cases[] = {
      {1, 2, 30, 1000, 1, nullptr},  // no row for level 3
      {9, 0, 30, 1000, 1, nullptr},  // no row for the type
      {2, 0, 1, 1000, 3, "转生条件未达到"},
      {1, 0, 0, 9, 2, "材料不足"},
      {1, 0, 0, 10, 0, nullptr},
      {1, 0, 0, (int64_t{1} << 32) + 5, 0, nullptr},  // the whole count, not its low 32 bits
      {1, 100, 30, 1000, 3, "等级已达上限"},  // even with a row for 101 and the material
      {1, 100, 30, 0, 3, "等级已达上限"},  // the top level is told before the material
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.level) + "/" + std::to_string(c.ore));
    model.data->Config(c.reinLevel);
    SetOre(c.ore);
    EXPECT_EQ(ReinEquipVo(c.type, c.level).Check_Up(), c.code);
    EXPECT_EQ(Toasts(), c.toast ? Texts{c.toast} : Texts{});
  }
}

TEST_F(ReinModelTest, AnEquipmentUpgradePaysBlackIronOreAndReachesTheHero) {
  HeroVo& hero = NewHero(150);
  heroModel.Init();
  const int32_t atk = hero.atk;
  SetOre(25);
  // Asking for a type that is not in the list creates a level-0 item and stores it, which is why
  // the list holds one afterwards.
  auto item = model.GetEquipData(1);
  ASSERT_EQ(model.list.size(), 1u);
  EXPECT_EQ(item->level, 0);

  // Pays the 10 ore of the level-0 row, leaving 15. The item goes from no stats to those of power
  // 1800, so the hero gains the full 500 attack.
  EXPECT_TRUE(item->UpLevel());
  EXPECT_EQ(item->level, 1);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ReinModel::MATERIAL_ID), 15);
  EXPECT_EQ(item->atk, 500);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(hero.atk, atk + 500);
  EXPECT_TRUE(item->UpLevel()) << "a step that costs nothing is taken without paying";
  EXPECT_EQ(item->level, 2);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ReinModel::MATERIAL_ID), 15);
  EXPECT_FALSE(item->UpLevel()) << "no row for level 3";
  EXPECT_EQ(model.Elv(), 2);

  auto other = std::make_shared<ReinEquipVo>(1, 0);
  // The 15 ore left would cover this step, so the refusal comes from the flag alone, and it is
  // silent.
  other->other = true;
  EXPECT_FALSE(other->UpLevel());
  EXPECT_EQ(other->level, 0);
  EXPECT_EQ(GoodsModel::Ist().GetBigNum(ReinModel::MATERIAL_ID), 15);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(changes, 2);
}

// Lookup stops at the first item of a type while the sums walk the whole list, so a second item of
// type 1 adds its level and stats without ever being returned.
TEST_F(ReinModelTest, GetEquipDataFindsTheFirstOfItsTypeAndTheSumCountsEveryItem) {
  model.data->Config(1);
  auto a = model.GetEquipData(1);
  EXPECT_EQ(model.GetEquipData(1), a);
  auto unknown = model.GetEquipData(9);
  EXPECT_EQ(model.GetEquipData(9), unknown) << "found again under its type";
  model.list.push_back(std::make_shared<ReinEquipVo>(1, 100));
  model.list.push_back(std::make_shared<ReinEquipVo>(2, 2));
  EXPECT_EQ(model.GetEquipData(1), a);
  EXPECT_EQ(model.list.size(), 4u);
  EXPECT_EQ(model.Elv(), 102);

  BasePro sum = model.CalcHeroRein();
  // Power 9000 gives 9000 × 2 × 0.25 / 1.8 = 2500 attack and power 3600 gives 1000; the record
  // adds 30. Level-0 items and the unknown type add nothing.
  EXPECT_EQ(sum.atk, 30 + 2500 + 1000);  // the record, two items at level 0, levels 100 and 2
  EXPECT_EQ(sum.crit, 20);
}

// The prefix goes before each written line and the break only between lines, so a skipped stat
// leaves no gap. Life is above 32 bits here and must be printed whole.
TEST_F(ReinModelTest, AttributeLinesSkipStatsOfZeroAndEndWithoutALineBreak) {
  ReinEquipVo item(1, 0);
  item.atk = 120;
  EXPECT_EQ(item.GetAttrString(), "攻击:  120");
  item.def = 2;
  item.mhp = 5000000000;
  item.hp_res = 4;
  EXPECT_EQ(item.GetAttrString("  "), "  攻击:  120\n  防御:  2\n  生命:  5000000000\n  生命回复:  4");
  // A negative stat is left out just like zero.
  item.atk = -1;
  item.def = item.hp_res = 0;
  EXPECT_EQ(item.GetAttrString(), "生命:  5000000000");
}

}  // namespace
