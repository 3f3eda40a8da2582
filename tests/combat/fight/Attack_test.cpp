// One attack of the one-on-one fight: hit chance, the four draws in order, the damage formula
// in 64-bit integers (multiply first, divide last, truncating), critical hits, buffs and turns.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/GamePlayModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

using combattest::AddSkill;
using combattest::AddTalent;
using combattest::Unit;

namespace {

class AttackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combattest::ClearRows();
    rnd = &testsupport::UseScriptedRandom();
  }
  // A defender that survives any hit of these tests.
  static BasePro Tough(int32_t def) {
    BasePro b;
    b.def = def;
    // The units start with hp equal to mhp, so the hp left shows the damage taken. 2^60 fits in
    // int64_t and far exceeds the largest hit below, 24000000000.
    b.mhp = int64_t{1} << 60;
    return b;
  }
  // Builds both units anew and resets the call counter, so the counts belong to this one attack.
  // The rolls are given in draw order: hit, skill, talent, critical. dtype is set on the defender,
  // where 3 earns the attacker's boss bonus and 9 does not.
  DemageVo Hit(const BasePro& a, const BasePro& d, int32_t dtype, std::vector<int32_t> rolls) {
    attacker = Unit(1, a);
    defender = Unit(2, d);
    defender->type = dtype;
    rnd->ints.assign(rolls.begin(), rolls.end());
    rnd->intCalls = 0;
    return GamePlayModel::Ist().Attack(attacker, defender);
  }
  testsupport::ScriptedRandom* rnd = nullptr;
  std::shared_ptr<BattleUnit> attacker, defender;
};

TEST_F(AttackTest, HitChanceAgainstDodge) {
  BasePro a;
  a.atk = 100;
  BasePro d = Tough(0);
  d.dge = 10000;  // p = 10000 / 20000 = 0.5
  struct Case {
    int32_t roll;
    bool hits;
  };
  // The attack hits while the roll is below p x 10000, so 4999 is the last hit and 5000 the first
  // miss.
  for (Case c : {Case{0, true}, Case{4999, true}, Case{5000, false}, Case{9999, false}}) {
    DemageVo vo = Hit(a, d, 2, {c.roll, 0, 0, 9999});
    EXPECT_EQ(vo.type != HurtType::Miss, c.hits) << "roll " << c.roll;
    if (!c.hits) {
      EXPECT_EQ(vo.atype, ActionType::Move);
      EXPECT_EQ(vo.demage, 0);
      EXPECT_EQ(rnd->intCalls, 1) << "a miss draws nothing more";
    }
  }
  a.blind = 1;
  EXPECT_EQ(Hit(a, d, 2, {0, 0, 0, 0}).type, HurtType::Miss) << "a blind attacker always misses";
  a.blind = 0;
  // The divisor is 10000 - 30000 = -20000 here, which would turn the chance negative; even roll
  // 9999 has to hit.
  d.dge = -30000;  // the divisor is not positive: a certain hit
  EXPECT_NE(Hit(a, d, 2, {9999, 0, 0, 9999}).type, HurtType::Miss);
}

TEST_F(AttackTest, DamageFormulaOnWorkedNumbers) {
  // A critical hit multiplies by (20000 + crit_atk - crit_def) / 10000, held at 10000 or more. The
  // critical chance is crit - ten, and what lies above 10000 or below 0 changes the damage
  // instead: 12000 against 1000 leaves 1000 over, so the critical 1000 becomes 1000 x 11000 /
  // 10000 = 1100.
  struct Case {
    const char* what;
    int32_t atk, def, crit, ten, crit_atk, crit_def, hurt_add, hurt_rec, hit, dge, hurt_boss, weak, cripple;
    int32_t dtype, critRoll;
    int64_t damage;
    HurtType type;
  };
  // The rows start from A x A / (A + 2 x D), after weak has halved A and cripple has halved D.
  // Bonuses and reductions count in parts of 10000: hit 3000 over dodge 1000 gives 500 + 500 x
  // 2000 / 10000 = 600. The result is held at 1 or more. In the last row A x A is 4 x 10^18, which
  // still fits in int64_t.
  const Case cases[] = {
      {"A=1000 D=500: 1000 x 1000 / 2000", 1000, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 500, HurtType::Hurt},
      {"critical, crit_atk 5000: 500 x 25000 / 10000", 1000, 500, 10000, 0, 5000, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1250,
       HurtType::Crit},
      {"critical floor 10000", 1000, 500, 10000, 0, 0, 15000, 0, 0, 0, 0, 0, 0, 0, 2, 0, 500, HurtType::Crit},
      {"crit 12000 vs ten 1000: always critical, +1000", 1000, 500, 12000, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 9999,
       1100, HurtType::Crit},
      {"crit 1000 vs ten 3000: never critical, -2000", 1000, 500, 1000, 3000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 400,
       HurtType::Hurt},
      {"multiply first: 500 + 500 x 3333 / 10000", 1001, 500, 0, 0, 0, 0, 3333, 0, 0, 0, 0, 0, 0, 2, 0, 666,
       HurtType::Hurt},
      {"truncation towards zero: 500 - 166", 1000, 500, 0, 0, 0, 0, 0, 3333, 0, 0, 0, 0, 0, 2, 0, 334, HurtType::Hurt},
      {"hit over dodge +2000", 1000, 500, 0, 0, 0, 0, 0, 0, 3000, 1000, 0, 0, 0, 2, 0, 600, HurtType::Hurt},
      {"a hit of 0 takes 1", 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, HurtType::Hurt},
      {"reduction beyond the damage takes 1", 1000, 500, 0, 0, 0, 0, 0, 30000, 0, 0, 0, 0, 0, 2, 0, 1, HurtType::Hurt},
      {"boss bonus", 1000, 500, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 0, 0, 3, 0, 750, HurtType::Hurt},
      {"no boss bonus on a VIP boss", 1000, 500, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 0, 0, 9, 0, 500, HurtType::Hurt},
      {"weak halves attack", 1000, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 166, HurtType::Hurt},
      {"cripple halves defence", 1000, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 666, HurtType::Hurt},
      {"beyond 32 bits", 2000000000, 0, 10000, 0, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 24000000000, HurtType::Crit},
  };
  for (const Case& c : cases) {
    BasePro a;
    a.atk = c.atk;
    a.crit = c.crit;
    a.crit_atk = c.crit_atk;
    a.hurt_add = c.hurt_add;
    a.hit = c.hit;
    a.hurt_boss = c.hurt_boss;
    a.weak = c.weak;
    BasePro d = Tough(c.def);
    d.ten = c.ten;
    d.crit_def = c.crit_def;
    d.hurt_rec = c.hurt_rec;
    d.dge = c.dge;
    d.cripple = c.cripple;
    // The first three rolls are 0 in each row, so only the critical roll varies. No skills or
    // talents are set here, yet their two draws are still made, which is why the count is 4.
    DemageVo vo = Hit(a, d, c.dtype, {0, 0, 0, c.critRoll});
    EXPECT_EQ(vo.demage, c.damage) << c.what;
    EXPECT_EQ(vo.type, c.type) << c.what;
    EXPECT_EQ(vo.atype, ActionType::Move) << c.what;
    EXPECT_EQ(defender->hp, (int64_t{1} << 60) - c.damage) << c.what;
    EXPECT_EQ(rnd->intCalls, 4) << c.what;
  }
}

TEST_F(AttackTest, TheFourDrawsComeInOrderHitSkillTalentCritical) {
  AddSkill(11, 5000, 1, 0, 100, 5000);  // +100 and +50 % of attack
  AddTalent(21, 2, 5000, 2, "怒气", [](Base_talent_up& up) { up.atk = 1000; });
  BasePro a;
  a.atk = 1000;
  a.crit = 5000;
  // Each run needs a fresh unit, because a fired self-buff stays on the attacker and would raise
  // the damage of the next run.
  auto make = [&] {
    auto u = Unit(1, a);
    u->skills = {std::make_shared<SkillVo>(11, 1)};
    u->talents = {std::make_shared<TalentVo>(21, 1)};
    return u;
  };
  auto run = [&](std::shared_ptr<BattleUnit> u, std::vector<int32_t> rolls) {
    attacker = u;
    defender = Unit(2, Tough(0));
    rnd->ints.assign(rolls.begin(), rolls.end());
    rnd->intCalls = 0;
    return GamePlayModel::Ist().Attack(attacker, defender);
  };

  // All three chances are 5000 and a roll must lie below its chance: 4999 fires the skill, while
  // 5000 fires neither talent nor critical.
  DemageVo vo = run(make(), {0, 4999, 5000, 5000});
  EXPECT_EQ(vo.skillid, 11);
  EXPECT_EQ(vo.talentid, 0);
  EXPECT_EQ(vo.type, HurtType::Hurt);
  EXPECT_EQ(vo.demage, 1600) << "1000 + 100 + 1000 x 5000 / 10000, against no defence";
  EXPECT_EQ(rnd->intCalls, 4);

  vo = run(make(), {0, 5000, 4999, 4999});
  EXPECT_EQ(vo.skillid, 0);
  EXPECT_EQ(vo.talentid, 21);
  EXPECT_EQ(vo.talenttarget, 2);
  EXPECT_EQ(vo.type, HurtType::Crit);
  EXPECT_EQ(vo.demage, 2000) << "the self-buff does not count in this attack";
  EXPECT_EQ(attacker->bufflist.list.size(), 1u);

  auto silenced = make();
  // The status goes into basicAtt because Calculate rebuilds the unit's values from there and from
  // the buffs; written to the unit itself it would be lost.
  silenced->basicAtt.silent = 1;
  silenced->Calculate();
  vo = run(silenced, {0, 4999, 9999});
  EXPECT_EQ(vo.skillid, 0) << "no skill roll while silenced";
  EXPECT_EQ(vo.talentid, 21) << "the second draw is the talent roll";
  EXPECT_EQ(vo.type, HurtType::Hurt);
  EXPECT_EQ(rnd->intCalls, 3);

  // Runs the same check for three status fields through a pointer to member. A stunned attacker
  // stands without making any draw, although the scripted rolls of 0 would have hit.
  for (int32_t BasePro::*status : {&BasePro::frozen, &BasePro::palsy, &BasePro::sleep}) {
    auto stunned = make();
    stunned->basicAtt.*status = 1;
    stunned->Calculate();
    vo = run(stunned, {0, 0, 0, 0});
    EXPECT_EQ(vo.type, HurtType::Miss);
    EXPECT_EQ(vo.atype, ActionType::Stand);
    EXPECT_EQ(rnd->intCalls, 0);
  }
}

TEST_F(AttackTest, ATalentOfTypeOneBuffsTheDefenderFromTheNextAttackOn) {
  AddTalent(31, 1, 10000, 2, "破甲", [](Base_talent_up& up) { up.def = 1000; });
  std::vector<std::string> msgs;
  // The handler refers to the local msgs, so it is removed by its token before the test ends.
  auto token = GamePlayModel::event_updateMsg.Add([&](const std::string& m) { msgs.push_back(m); });
  BasePro a;
  a.atk = 1000;
  attacker = Unit(1, a);
  attacker->talents = {std::make_shared<TalentVo>(31, 1)};
  defender = Unit(2, Tough(500));
  rnd->ints = {0, 0, 0, 9999};
  DemageVo vo = GamePlayModel::Ist().Attack(attacker, defender);
  GamePlayModel::event_updateMsg.Remove(token);
  EXPECT_EQ(vo.talentid, 31);
  EXPECT_EQ(vo.talenttarget, 1);
  // Defence 500 gives 1000 x 1000 / 2000 = 500; the buffed 1500 would give 1000 x 1000 / 4000 =
  // 250.
  EXPECT_EQ(vo.demage, 500) << "computed with the defence before the buff";
  EXPECT_EQ(defender->def, 1500) << "the defender's block is recalculated after the hit";
  EXPECT_EQ(msgs, (std::vector<std::string>{"触发了天赋：破甲"}));
}

// The battle screen's order: hero attack, then monster attack, each followed by its turn end.
TEST_F(AttackTest, AStunnedMonsterSkipsExactlyTheThreeTurnsOfItsFreeze) {
  AddTalent(41, 1, 10000, 3, "冰封", [](Base_talent_up& up) { up.frozen = 1; });
  TalentModel::Ist().common = {std::make_shared<TalentVo>(41, 1)};
  combattest::AddMon(2001, 2, 5, 0, 10, 0, int64_t{1} << 40);
  GamePlayModel& model = GamePlayModel::Ist();
  model.HeroChange();
  model.hero->hp = int64_t{1} << 40;
  model.mon = GamePlayModel::CreateUnit(MonVo(2001));

  rnd->ints = {0, 0, 0, 9999};
  EXPECT_EQ(model.HeroAttack().talenttarget, 1);
  TalentModel::Ist().common.clear();
  model.HeroChange();  // no more talents to fire
  model.hero->hp = int64_t{1} << 40;
  // Each MonAttack ends a turn of the monster, even while it only stands, and so counts the freeze
  // from 3 down to 0. The third skipped turn removes the buff and clears frozen, so the fourth
  // attack goes through the usual draws.
  for (int turn = 1; turn <= 3; ++turn) {
    rnd->intCalls = 0;
    DemageVo vo = model.MonAttack();
    EXPECT_EQ(vo.atype, ActionType::Stand) << "turn " << turn;
    EXPECT_EQ(rnd->intCalls, 0);
  }
  EXPECT_TRUE(model.mon->bufflist.list.empty());
  EXPECT_EQ(model.mon->frozen, 0);
  rnd->ints = {0, 0, 0, 9999};
  DemageVo vo = model.MonAttack();
  EXPECT_EQ(vo.atype, ActionType::Move);
  EXPECT_EQ(vo.type, HurtType::Hurt);
}

TEST_F(AttackTest, HeroAttacksAreCountedAndEveryAttackEndsATurn) {
  // The buff lasts one turn and is put on by hand below; the weight of 0 keeps the talent from
  // being rolled.
  AddTalent(51, 2, 0, 1, "一回", [](Base_talent_up& up) { up.atk = 5; });
  GamePlayModel& model = GamePlayModel::Ist();
  // With this dodge the hit chance is 10000 / 1010000, about 1 %, so roll 9999 misses.
  combattest::AddMon(2001, 2, 5, 0, 10, 0, int64_t{1} << 40, [](Base_mon& m) { m.dge = 1000000; });
  model.mon = GamePlayModel::CreateUnit(MonVo(2001));
  model.hero->bufflist.AddBuff(std::make_shared<TalentVo>(51, 1));
  model.hero->Calculate();
  const int32_t before = GamePlayModel::hero_atk_num;
  rnd->ints = {9999};  // a miss
  EXPECT_EQ(model.HeroAttack().type, HurtType::Miss);
  EXPECT_EQ(GamePlayModel::hero_atk_num, before + 1);
  EXPECT_TRUE(model.hero->bufflist.list.empty()) << "a miss still ends the attacker's turn";
}

}  // namespace
