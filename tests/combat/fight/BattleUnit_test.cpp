/*
 * Checks the parts an attack is built from, each on its own: the weighted skill and talent rolls,
 * the buff list, the unit's combined stats, regeneration, the end of a battle, monster rows and
 * the range draws. Buffs change the totals of their list at once, but a unit takes them over only
 * when Calculate runs, so tests call it after adding buffs or ending turns. Rolls come from a
 * scripted source where exact values matter and from a seeded engine where only the range does.
 */
#include "combat/fight/BattleUnit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/fight/MonVo.h"
#include "combat/fight/RandomList.h"
#include "engine/Random.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

using combattest::AddSkill;
using combattest::AddTalent;

namespace {

std::shared_ptr<TalentVo> Talent(int32_t id, int32_t lv = 1) { return std::make_shared<TalentVo>(id, lv); }

// Rows are written per test into emptied tables, so the tests also hold when run together in
// one process.
class FreshRows : public ::testing::Test {
 protected:
  // The aliases below name this same class. TEST_F takes the suite name from the name it is given,
  // so one fixture serves four separately named suites.
  void SetUp() override { combattest::ClearRows(); }
};
using BattleUnitRolls = FreshRows;
using BuffListTest = FreshRows;
using BattleUnitTest = FreshRows;
using MonVoTest = FreshRows;

TEST_F(BattleUnitRolls, SkillWeightsInListOrder) {
  AddSkill(1, 3000);
  AddSkill(2, 1500, 1, 500);  // weight 1500 + 500 from its level row
  BattleUnit u;
  u.skills = {std::make_shared<SkillVo>(1, 1), std::make_shared<SkillVo>(2, 1)};
  auto& rnd = testsupport::UseScriptedRandom();
  struct Case {
    int32_t roll;
    int32_t skill;
  };
  // The running totals are 3000 and 5000. A roll below the first picks skill 1, one from 3000 to
  // 4999 picks skill 2, and from 5000 on the result is a skill with id 0, not a null pointer.
  for (Case c : {Case{0, 1}, Case{2999, 1}, Case{3000, 2}, Case{4999, 2}, Case{5000, 0}, Case{9999, 0}}) {
    rnd.ints = {c.roll};
    EXPECT_EQ(u.UseSkill()->id, c.skill) << "roll " << c.roll;
  }
}

TEST_F(BattleUnitRolls, SkillsOfLevelZeroOrWithoutWeightNeverFire) {
  AddSkill(1, 10000, 0);
  AddSkill(2, 0);
  auto& rnd = testsupport::UseScriptedRandom();
  BattleUnit u;
  // Skill 1 has full weight but is at level 0; skill 2 is at level 1 but has no weight. Roll 0 is
  // the lowest possible, so if either counted at all it would fire.
  u.skills = {std::make_shared<SkillVo>(1, 0), std::make_shared<SkillVo>(2, 1)};
  rnd.ints = {0};
  auto skill = u.UseSkill();
  EXPECT_EQ(skill->id, 0);
  EXPECT_EQ(skill->lv, 0);
  EXPECT_EQ(rnd.intCalls, 1) << "a roll is drawn even when nothing can fire";
}

TEST_F(BattleUnitRolls, TalentRollIsItsOwnDraw) {
  // The weight is 2000 plus 1000 from the level row, so 2999 is the last roll that fires and 3000
  // the first that does not.
  AddTalent(
      7, 1, 2000, 1, "冰冻", [](Base_talent_up&) {}, 1, 0, 1000);
  BattleUnit u;
  u.talents = {Talent(7)};
  auto& rnd = testsupport::UseScriptedRandom();
  rnd.ints = {2999, 3000};
  EXPECT_EQ(u.UseTalent()->id, 7);
  EXPECT_EQ(u.UseTalent()->id, 0);
  EXPECT_EQ(rnd.intCalls, 2);
}

TEST_F(BuffListTest, ATalentFiringTwiceKeepsOneBuffWithItsTurnsReset) {
  AddTalent(5, 2, 0, 3, "狂暴", [](Base_talent_up& up) { up.atk = 100; });
  BuffList list;
  list.AddBuff(Talent(5));
  list.BuffTurn();
  ASSERT_EQ(list.list.size(), 1u);
  EXPECT_EQ(list.list[0]->turns, 2);
  list.AddBuff(Talent(5));
  ASSERT_EQ(list.list.size(), 1u);
  EXPECT_EQ(list.list[0]->turns, 3) << "reset to the full count, not added to";
  EXPECT_EQ(list.atk, 100) << "the stats count once";
  EXPECT_EQ(list.list[0]->icon, 50);
}

TEST_F(BuffListTest, TurnsRunOutAndTheBlockFollows) {
  AddTalent(1, 2, 0, 1, "一", [](Base_talent_up& up) { up.atk = 10; });
  AddTalent(
      2, 2, 0, 2, "二", [](Base_talent_up& up) { up.def = 20; }, 1, 1);  // 2 + 1 turns
  // A buff of 0 turns still counts in the totals until the next BuffTurn, which removes it
  // together with the buff of one turn.
  AddTalent(3, 2, 0, 0, "零", [](Base_talent_up& up) { up.hit = 30; });
  BuffList list;
  list.AddBuff(Talent(1));
  list.AddBuff(Talent(2));
  list.AddBuff(Talent(3));
  EXPECT_EQ(list.atk, 10);
  EXPECT_EQ(list.def, 20);
  EXPECT_EQ(list.hit, 30);
  list.BuffTurn();
  ASSERT_EQ(list.BuffIds(), (std::vector<int32_t>{2}));
  EXPECT_EQ(list.list[0]->turns, 2);
  EXPECT_EQ(list.atk, 0);
  EXPECT_EQ(list.def, 20);
  EXPECT_EQ(list.hit, 0);
  auto icons = list.BuffIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].icon, 20);
  EXPECT_EQ(icons[0].turns, 2);
  list.BuffTurn();
  list.BuffTurn();
  EXPECT_TRUE(list.list.empty()) << "a buff of 3 turns survives 2 turns and goes at the 3rd";
  EXPECT_EQ(list.def, 0);
}

TEST_F(BuffListTest, RemovalByIdAndNegativeBuffs) {
  AddTalent(1, 2, 0, 5, "一", [](Base_talent_up& up) { up.atk = 10; });
  AddTalent(2, 2, 0, 5, "二", [](Base_talent_up& up) { up.def = 20; });
  BuffList list;
  list.AddBuff(Talent(1));
  list.AddBuff(Talent(2));
  // The type is set on the stored buff by hand. CleanNegative must remove just that one and take
  // its attack out of the totals, leaving buff 2 in place.
  list.list[0]->buffType = BUFF_TYPE::negative;
  list.CleanNegative();
  EXPECT_EQ(list.BuffIds(), (std::vector<int32_t>{2}));
  EXPECT_EQ(list.atk, 0);
  list.DelBuff(2);
  EXPECT_TRUE(list.list.empty());
  EXPECT_EQ(list.def, 0);
}

TEST_F(BattleUnitTest, CalculateIsOwnStatsPlusBuffs) {
  AddTalent(4, 2, 0, 2, "坚守", [](Base_talent_up& up) {
    up.def = 50;
    up.frozen = 1;
  });
  BattleUnit u;
  u.basicAtt.atk = 100;
  u.basicAtt.def = 10;
  u.bufflist.AddBuff(Talent(4));
  EXPECT_EQ(u.def, 0) << "the block lags until Calculate";
  u.Calculate();
  EXPECT_EQ(u.atk, 100);
  EXPECT_EQ(u.def, 60);
  EXPECT_EQ(u.frozen, 1);
  u.bufflist.BuffTurn();
  u.bufflist.BuffTurn();
  // The second BuffTurn ends the buff in the list, and this call brings the unit's own values back
  // to the basic ones.
  u.Calculate();
  EXPECT_EQ(u.def, 10);
  EXPECT_EQ(u.frozen, 0);
}

TEST_F(BattleUnitTest, RegenerationSteps) {
  struct Case {
    int64_t hp, mhp;
    int32_t res, curse;
    int64_t step;
  };
  // A curse halves the step with truncation, 7 / 2 = 3, and the step is capped by the missing hp:
  // 30 becomes 15, but at 90 of 100 only 10 are gained. Hp above the maximum is pulled back, 150
  // to 100, even with no regeneration. The cooldown is cleared even when the step is 0.
  for (Case c : {Case{90, 100, 30, 1, 10}, Case{50, 100, 30, 1, 15}, Case{50, 100, 7, 1, 3}, Case{50, 100, 7, 0, 7},
                 Case{100, 100, 30, 0, 0}, Case{150, 100, 30, 0, -50}, Case{150, 100, 0, 0, -50}}) {
    BattleUnit u;
    u.hp = c.hp;
    u.mhp = c.mhp;
    u.hp_res = c.res;
    u.curse = c.curse;
    u.res_cd = 4;
    EXPECT_EQ(u.Res_hp(), c.step) << c.hp << "/" << c.mhp << " +" << c.res;
    EXPECT_EQ(u.hp, c.hp + c.step);
    EXPECT_EQ(u.res_cd, 0);
  }
}

TEST_F(BattleUnitTest, EndBattleReportsOnceAndDropsSubscribers) {
  BattleUnit u;
  u.hp = 42;
  std::vector<int64_t> seen;
  u.Event_HpChange.Add([&](int64_t hp) { seen.push_back(hp); });
  u.EndBattle();
  u.hp = 7;
  // The first call already dropped the handler, so the 7 set in between is not reported.
  u.EndBattle();
  EXPECT_EQ(seen, (std::vector<int64_t>{42}));
}

TEST_F(MonVoTest, StatsAndRowFromTheMonsterTable) {
  combattest::AddMon(3001, 2, 12, 40, 55, 9, 700);
  MonVo vo(3001);
  EXPECT_EQ(vo.id, 3001);
  EXPECT_EQ(vo.basic->type, 2);
  EXPECT_EQ(vo.atk, 55);
  EXPECT_EQ(vo.mhp, 700);
  // An id without a row still gets a non-null basic, with stats of 0.
  MonVo missing(9);
  ASSERT_NE(missing.basic, nullptr);
  EXPECT_EQ(missing.mhp, 0);
}

TEST(RandomListTest, EngineDrawsStayBelowTheUpperBound) {
  // The fixed seed makes the 2000 draws the same in every run.
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(7));
  RandomList r;
  bool sawFour = false;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = r.Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    // Staying in range is not enough: the highest allowed value, 4, must also be reachable.
    sawFour = sawFour || v == 4;
  }
  EXPECT_TRUE(sawFour);
}

TEST(RandomListTest, ReplayListScalesRoundsToEvenAndWraps) {
  RandomList r(std::vector<float>{0.0f, 0.25f, 0.75f, 1.0f});
  // Each list value is scaled by the width of the range and rounded: 0.75 x 10 = 7.5 gives 8, and
  // 1.0 x 10 = 10 is pulled down to 9. After four draws the index is back at 0, so Range(5, 6)
  // uses the first value, 0.0, and gives 5.
  EXPECT_EQ(r.Range(0, 10), 0);
  EXPECT_EQ(r.Range(0, 10), 2) << "2.5 goes to the even neighbour";
  EXPECT_EQ(r.Range(0, 10), 8) << "7.5 goes to the even neighbour";
  EXPECT_EQ(r.Range(0, 10), 9) << "the upper bound itself becomes max - 1";
  EXPECT_EQ(r.index, 0);
  EXPECT_EQ(r.Range(5, 6), 5);
  RandomList empty(std::vector<float>{});
  auto& rnd = testsupport::UseScriptedRandom();
  rnd.ints = {3};
  EXPECT_EQ(empty.Range(0, 10), 3) << "an empty replay list uses the engine";
}

}  // namespace
