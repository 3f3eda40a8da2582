/*
 * Checks the rules behind the stones and the badge: which row a level reads, what a step costs,
 * when it is refused and how it reaches the hero's stats. Check_Up answers with a code and UpLevel
 * takes the step, paying, raising the level and sending an event. Stones are priced by the row of
 * the next level and gated by the hero's level; the badge pays the gold named in its current row
 * and has no such gate. The tables and the wallet are global, so tests set up the rows and
 * balances they need.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/data/ConfigData.h"
#include "growth/hero/FloatRound.h"
#include "growth/stones/AtkStoneModel.h"
#include "growth/stones/DefStoneModel.h"
#include "growth/stones/GbadgeModel.h"
#include "growth/stones/LifeStoneModel.h"
#include "tests/growth/stones/StoneFixture.h"

TEST(Gbadge, StatsFromThePowerOfItsRow) {
  const struct {
    int32_t pow, atk, def;
    int64_t mhp;
  } cases[] = {{1200, 200, 350, 3500}, {1000, 167, 292, 2917}, {12, 2, 3, 35}};
  for (const auto& c : cases) {
    ConfigData::gbadgeDic.Clear();
    Base_gbadge row;
    row.pow = c.pow;
    ConfigData::gbadgeDic.Add(1, std::make_shared<const Base_gbadge>(row));
    // Level 0 gets the same non-zero row, so a zero result cannot come from an empty row.
    ConfigData::gbadgeDic.Add(0, std::make_shared<const Base_gbadge>(row));
    GbadgeVo badge(1);
    EXPECT_EQ(badge.atk, c.atk) << c.pow;
    EXPECT_EQ(badge.def, c.def) << c.pow << " (the 32-bit quotient for pow 12 is just below 3.5)";
    EXPECT_EQ(badge.mhp, c.mhp) << c.pow;
    GbadgeVo none(0);
    EXPECT_EQ(none.atk + none.def + none.mhp, 0) << "level 0 adds nothing, whatever its row";
  }
  // No row 7 exists, so the record holds a zero-valued row instead of null.
  GbadgeVo missing(7);
  ASSERT_NE(missing.basic, nullptr);
  EXPECT_EQ(missing.atk, 0);
}

TEST(Stones, LevelRows) {
  auto row = [](int32_t type, int32_t level, int32_t atk) {
    Base_atkStone r;
    r.type = type;
    r.level = level;
    r.atk = atk;
    return std::make_shared<const Base_atkStone>(r);
  };
  // Level 1 appears twice with different attack values, to show which of the two is found.
  ConfigData::atkStoneDic.GetOrAdd(2) = {row(2, 0, 0), row(2, 1, 15), row(2, 1, 99)};
  EXPECT_EQ(AtkStoneVo(2, 1).basic->atk, 15) << "the first row of the level";
  // The two kinds of missing row differ: basic is null when the type has other levels, so code
  // that reads it must check, and an empty row when the type is unknown.
  EXPECT_EQ(AtkStoneVo(2, 5).basic, nullptr) << "none when the type has rows but not this level";
  ASSERT_NE(AtkStoneVo(3, 0).basic, nullptr) << "an empty row for a type without rows";

  DefStoneVo def(4);
  ASSERT_NE(def.basic, nullptr);
  // With false the lookup returns null for a missing row, whereas the record built above has an
  // empty one.
  EXPECT_EQ(DefStoneModel::GetBasic(4, false), nullptr);
}

namespace {

// One stone record seen through what the checks and steps need.
struct AnyStone {
  const char* name;
  int32_t goods;
  // Codes: 0 the step is possible, 1 no next row, 2 the cost is not covered, 3 the hero's level is
  // too low.
  std::function<int32_t()> check;
  std::function<bool()> up;
  std::function<int32_t()> level;
  std::function<void(bool)> mark;
};

// Puts the three record types behind one interface so that a test can loop over them. Each lambda
// copies the shared pointer, which keeps the record alive as long as the wrapper and lets all four
// act on the same one.
template <class Vo>
AnyStone Wrap(const char* name, int32_t goods, std::shared_ptr<Vo> vo) {
  return {name,
          goods,
          [vo] { return vo->Check_Up(); },
          [vo] { return vo->UpLevel(); },
          [vo] { return vo->level; },
          [vo](bool other) { vo->other = other; }};
}

// Builds new records on every call, so a step taken in one case does not carry over to the next.
std::vector<AnyStone> Stones(int32_t level) {
  return {Wrap("defence", StoneTest::kDefGoods, std::make_shared<DefStoneVo>(level)),
          Wrap("life", StoneTest::kLifeGoods, std::make_shared<LifeStoneVo>(level)),
          Wrap("attack", StoneTest::kAtkGoods, std::make_shared<AtkStoneVo>(2, level))};
}

}  // namespace

// From level 2 the step needs 3 pieces and hero level 3, the values of row 3. When both are short
// the answer is 2, so the goods are tested before the level.
TEST_F(StoneTest, StoneCheckCodesComeFromTheRowOfTheLevelBeingReached) {
  const struct {
    const char* what;
    int32_t level, goods, hero, code;
  } cases[] = {
      {"may level up", 2, 3, 3, 0},
      {"at the last level", kLast, 100, 100, 1},
      {"one piece short", 2, 2, 30, 2},
      {"the hero below the next row's level", 2, 3, 2, 3},
      {"goods short and level too low: the goods first", 2, 0, 1, 2},
  };
  for (const auto& c : cases) {
    for (const AnyStone& s : Stones(c.level)) {
      SCOPED_TRACE(std::string(c.what) + ", " + s.name);
      // Emptied for each stone, so the count held at the end reflects this case alone.
      GoodsModel::Ist().list.clear();
      if (c.goods) Give(s.goods, c.goods);
      HeroLevel(c.hero);
      EXPECT_EQ(s.check(), c.code);
      EXPECT_EQ(s.up(), c.code == 0);
      EXPECT_EQ(s.level(), c.code == 0 ? c.level + 1 : c.level);
      // A step from 2 pays 3 pieces, the number of the level reached.
      EXPECT_EQ(Held(s.goods), c.code == 0 ? c.goods - (c.level + 1) : c.goods) << "paid only by a step taken";
    }
  }
}

TEST_F(StoneTest, RefusedStepsChangeNothingAndRaiseNothing) {
  int events = 0;
  // All the events heard here go into one counter, which must still be 0 at the end.
  DefStoneModel::event_updateVo.Add([&](std::shared_ptr<DefStoneVo>) { ++events; });
  AtkStoneModel::event_updateVo.Add([&](std::shared_ptr<AtkStoneVo>) { ++events; });
  GbadgeModel::event_updateVo.Add([&](std::shared_ptr<GbadgeVo>) { ++events; });
  Give(kDefGoods, 100);
  Give(kLifeGoods, 100);
  Give(kAtkGoods, 100);
  GameModel::Ist().gold = 100000;

  // Another player's records, with the cost covered.
  for (const AnyStone& s : Stones(1)) {
    s.mark(true);
    // Check_Up does not look at the owner and answers 0; it is UpLevel that turns another player's
    // record down.
    EXPECT_EQ(s.check(), 0) << s.name;
    EXPECT_FALSE(s.up()) << s.name;
    EXPECT_EQ(s.level(), 1) << s.name;
  }
  GbadgeVo badge(1);
  badge.other = true;
  EXPECT_FALSE(badge.UpLevel());

  // A table whose costs went negative: the spending is refused, so is the step.
  *ConfigData::defStoneDic.Find(2) = Stone<Base_defStone>(2, kDefGoods, [](Base_defStone& r) { r.snum = -5; });
  // Row 2, just changed, prices the step from level 1. The 100 pieces held exceed -5, yet the code
  // must be 2, or a negative cost would hand out goods.
  DefStoneVo def(1);
  EXPECT_EQ(def.Check_Up(), 2);
  EXPECT_FALSE(def.UpLevel());
  // Row 1 is replaced, not row 2, because the badge reads its cost from the row it stands on.
  Badge(1, 100, -1000);
  GbadgeVo cheap(1);
  EXPECT_EQ(cheap.Check_Up(), 2);
  EXPECT_FALSE(cheap.UpLevel());

  // A type without rows reads an empty row for every level: no step, not a free one.
  AtkStoneVo bare(3, 0);
  EXPECT_EQ(bare.Check_Up(), 1);
  EXPECT_FALSE(bare.UpLevel());

  // Levels and balances are compared after all the attempts, so a payment taken by any of the
  // refused steps would show here.
  EXPECT_EQ(def.level, 1);
  EXPECT_EQ(cheap.level, 1);
  EXPECT_EQ(bare.level, 0);
  EXPECT_EQ(Held(kDefGoods), 100);
  EXPECT_EQ(Held(kAtkGoods), 100);
  EXPECT_EQ(GameModel::Ist().gold, 100000);
  EXPECT_EQ(events, 0);
}

TEST_F(StoneTest, BadgeStepsArePaidInGoldFromTheCurrentRowWithNoLevelGate) {
  HeroLevel(1);
  // Enough for the step from 1, which costs 2000, but not for the 3000 of the next one.
  GameModel::Ist().gold = 3500;
  auto badge = std::make_shared<GbadgeVo>(1);
  std::vector<std::shared_ptr<GbadgeVo>> raised;
  GbadgeModel::event_updateVo.Add([&](std::shared_ptr<GbadgeVo> vo) { raised.push_back(vo); });

  EXPECT_EQ(badge->Check_Up(), 0) << "hero level 1 does not hold the badge back";
  ASSERT_TRUE(badge->UpLevel());
  EXPECT_EQ(GameModel::Ist().gold, 1500) << "the level-1 row's 2000";
  EXPECT_EQ(badge->level, 2);
  // Power 200 gives 33.3, rounded to 33, so the stats were computed again after the step.
  EXPECT_EQ(badge->atk, 33) << "from the new row's power 200";
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], badge) << "the event carries the record itself";
  EXPECT_EQ(badge->Check_Up(), 2) << "3000 asked, 1500 held";
  EXPECT_FALSE(badge->UpLevel());
  EXPECT_EQ(GameModel::Ist().gold, 1500);

  GbadgeVo last(kLast);
  // Gold is plentiful, so code 1 can come only from the missing next row.
  GameModel::Ist().gold = 1000000;
  EXPECT_EQ(last.Check_Up(), 1) << "no row above the last";
}

TEST_F(StoneTest, AMissingLevelZeroBadgeRowGivesNoFreeStep) {
  ConfigData::gbadgeDic.Clear();
  for (int32_t id = 1; id <= 3; ++id) Badge(id, 100 * id, 1000);
  GameModel::Ist().gold = 0;
  GbadgeVo badge(0);
  ASSERT_NE(badge.basic, nullptr) << "an empty stand-in row";
  EXPECT_EQ(badge.basic->exp, 0);
  EXPECT_EQ(badge.Check_Up(), 1) << "the step has no row to price it";
  EXPECT_FALSE(badge.UpLevel());
  EXPECT_EQ(badge.level, 0);
  EXPECT_EQ(badge.atk + badge.def + badge.mhp, 0);
}

TEST_F(StoneTest, RaisedStonesAndBadgeReachTheHerosStatsAndPower) {
  HeroModel& model = HeroModel::Ist();
  model.data = std::make_shared<HeroVo>(100);
  // Computes the stats of the bare hero, which serve as the base for all later comparisons.
  model.UpdateHero();
  HeroVo& hero = Hero();
  Give(kAtkGoods, 10);
  Give(kDefGoods, 10);
  Give(kLifeGoods, 10);
  GameModel::Ist().gold = 10000;
  // Copied by value, because hero refers to the live record that each step recomputes.
  const int32_t atk = hero.atk, def = hero.def;
  const int64_t mhp = hero.mhp, power = hero.power;

  ASSERT_TRUE(hero.atkStone1->UpLevel());  // attack 5, attack +1 %
  // The flat bonus is added first and the percentage then applies to the sum: 1.01 x (atk + 5),
  // rounded to a whole number.
  EXPECT_EQ(hero.atk, RoundToInt32(1.01f * static_cast<float>(atk + 5)));
  EXPECT_GT(hero.power, power);
  ASSERT_TRUE(hero.defStone->UpLevel());  // defence 10, defence +1 %
  EXPECT_EQ(hero.def, RoundToInt32(1.01f * static_cast<float>(def + 10)));
  ASSERT_TRUE(hero.lifeStone->UpLevel());  // life 100
  // The life row has no percentage, so life rises by exactly 100.
  EXPECT_EQ(hero.mhp, mhp + 100);
  const int64_t before = hero.power;
  ASSERT_TRUE(hero.gbadge->UpLevel());  // power 100: attack 17, defence 29, life 292
  // The badge's 292 is added on top of the stone's 100, so the two sources sum up and neither
  // replaces the other.
  EXPECT_EQ(hero.mhp, mhp + 100 + 292);
  EXPECT_GT(hero.power, before);
}
