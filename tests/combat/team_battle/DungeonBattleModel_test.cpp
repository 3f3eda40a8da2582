// The team battle computed at once: fighters and their places, the turn loop and its end, one
// action's regeneration, poison, stun, talents and targets, and the report store.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/team_battle/AdventureModel.h"
#include "combat/team_battle/DungeonBattleModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/HeroVo.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

using combattest::AddMon;
using combattest::AddTalent;

namespace {

// Runs the team battle on small hand-made sides with scripted random numbers, so each outcome can
// be worked out by hand. InitBattleData turns heroes and monsters into one list of fighters,
// BeginFight plays it to a result, and BattleTurn and Fight play one turn or one action of it.
// Cases that call these inner steps directly must first set the model's unitList, turns and, for a
// whole turn, reports. The scripted numbers are used up in the order of the draws, so a changed
// draw order breaks these cases.
class TeamBattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combattest::ClearRows();
    rnd = &testsupport::UseScriptedRandom();
  }
  // A hero of level 1 whose final block is changed by `edit`.
  template <class F>
  static std::shared_ptr<HeroVo> Hero(F edit) {
    auto h = std::make_shared<HeroVo>(1);
    // The edit works on the hero's finished numbers through the BasePro part, so nothing derives
    // them again from the level here.
    edit(static_cast<BasePro&>(*h));
    return h;
  }
  static std::shared_ptr<HeroVo> Hero() {
    return Hero([](BasePro&) {});
  }
  // A monster of row id with the row's stats changed by `edit`.
  template <class F>
  static std::shared_ptr<MonVo> Mon(int32_t id, int64_t mhp, F edit) {
    // Unlike a hero, a monster is changed in its table row, before the MonVo is made from that
    // row.
    AddMon(id, 2, 10, 100, 10, 0, mhp, edit);
    return std::make_shared<MonVo>(id);
  }
  static std::shared_ptr<MonVo> Mon(int32_t id, int64_t mhp) {
    return Mon(id, mhp, [](Base_mon&) {});
  }
  // The lists are taken by value so that the cases can write them in braces.
  static std::shared_ptr<UnitList> Battle(std::vector<std::shared_ptr<HeroVo>> heroes,
                                          std::vector<std::shared_ptr<MonVo>> mons) {
    return DungeonBattleModel::InitBattleData(heroes, mons);
  }
  DungeonBattleModel& model() { return DungeonBattleModel::Ist(); }
  testsupport::ScriptedRandom* rnd = nullptr;
};

TEST_F(TeamBattleTest, FightersTakeTheirSlotsIndexesAndPlaces) {
  auto h2 = Hero();
  h2->teamPos = 2;
  h2->name = "二号";
  // Empty entries are skipped but still count. Three hero entries put the first monster at index
  // 3, and the one after the gap at 5.
  auto list = Battle({nullptr, h2, nullptr}, {Mon(1, 100), nullptr, Mon(2, 50)});
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  const BattleUnit& hero = *(*list)[0];
  EXPECT_EQ(hero.index, 1);
  EXPECT_EQ(hero.pos, 1) << "team position 2 stands at place 1";
  EXPECT_EQ(hero.teamPos, 2);
  EXPECT_EQ(hero.kind, 1);
  EXPECT_EQ(hero.team_group, TEAM_TYPE::TEAM_A);
  EXPECT_EQ(hero.hp, hero.mhp);
  EXPECT_EQ(hero.name, "二号");
  const BattleUnit& m1 = *(*list)[1];
  const BattleUnit& m3 = *(*list)[2];
  EXPECT_EQ(m1.index, 3);
  EXPECT_EQ(m1.pos, 3);
  EXPECT_EQ(m3.index, 5) << "an empty monster entry still uses up its index";
  EXPECT_EQ(m3.pos, 5);
  EXPECT_EQ(m3.teamPos, 2);
  EXPECT_EQ(m1.kind, 0);
  EXPECT_EQ(m1.team_group, TEAM_TYPE::TEAM_B);
  EXPECT_EQ(m1.hp, 100);
  EXPECT_EQ(m1.exp, 100);
  EXPECT_EQ(m1.type, 2);
  EXPECT_TRUE(m1.skills.empty());

  // The result is a null list, so callers must test it before use.
  EXPECT_FALSE(Battle({nullptr, nullptr, nullptr}, {Mon(1, 100)})) << "no hero, no battle";
  auto zero = Hero([](BasePro& b) { b.mhp = 0; });
  EXPECT_EQ((*Battle({zero}, {Mon(1, 100)}))[0]->hp, 1) << "a hero without life starts at 1";
}

TEST_F(TeamBattleTest, BlindAgainstBlindRunsOutOfTurns) {
  const auto blind = [](BasePro& b) { b.blind = 1; };
  auto hero = Hero(blind);
  // The stored 1 lets the check at the end tell whether the battle wrote its own result back.
  hero->SetHp(1);
  auto list = Battle({hero}, {Mon(1, 1000, [](Base_mon& r) { r.blind = 1; })});
  model().BeginFight(list);
  EXPECT_EQ(model().battleResult, BATTLE_RESULT::overtime);
  EXPECT_EQ(model().turns, 9999);
  // Two fighters who always miss act once in each of 9999 turns, which makes 19998 reports.
  ASSERT_EQ(model().reports->size(), 19998u);
  const BattleReport last = model().reports->back();
  EXPECT_EQ(last.turns, 9999);
  EXPECT_EQ(last.attacker.index, 1) << "one slot looked at: the monster is index 1";
  ASSERT_EQ(last.targets.size(), 1u);
  EXPECT_TRUE(last.targets[0].isMiss);
  EXPECT_EQ(last.targets[0].index, 0);
  EXPECT_EQ(last.targets[0].blind, 1);
  EXPECT_EQ(hero->hp, hero->mhp) << "the fighter's final hit points go back to the hero";
  EXPECT_EQ((*list)[0]->Event_HpChange.Count(), 0u) << "EndBattle drops the subscribers";
}

TEST_F(TeamBattleTest, RegenerationStepsOfTheTeamBattle) {
  struct Case {
    int32_t hp_res, curse;
    int64_t hp, mhp, step;
  };
  // One fifth of hp_res with the fraction dropped, and half of that under a curse: 12 gives 2, or
  // 1 when cursed. The step ends exactly at mhp, so 95 of 100 gains 5 instead of 10, and 120 of
  // 100 loses 20.
  for (Case c :
       {Case{4, 0, 50, 100, 0}, Case{5, 0, 50, 100, 1}, Case{7, 0, 50, 100, 1}, Case{12, 0, 50, 100, 2},
        Case{12, 1, 50, 100, 1}, Case{7, 1, 50, 100, 0}, Case{50, 0, 95, 100, 5}, Case{50, 0, 120, 100, -20}}) {
    BattleUnit u;
    u.hp_res = c.hp_res;
    u.curse = c.curse;
    u.hp = c.hp;
    u.mhp = c.mhp;
    EXPECT_EQ(DungeonBattleModel::RegenStep(u), c.step) << "hp_res " << c.hp_res << " curse " << c.curse;
  }
  BattleUnit huge;
  // Poison takes a twentieth of mhp, 50 of 1000. A twentieth of 2^62 is far beyond 32 bits, so the
  // result is held at INT32_MAX.
  huge.mhp = int64_t{1} << 62;
  EXPECT_EQ(DungeonBattleModel::PoisonStep(huge), INT32_MAX) << "poison stays within 32 bits";
  huge.mhp = 1000;
  EXPECT_EQ(DungeonBattleModel::PoisonStep(huge), 50);
  huge.mhp = 10;  // 0.5 rounds to the even 0
  EXPECT_EQ(DungeonBattleModel::PoisonStep(huge), 0);
}

TEST_F(TeamBattleTest, PoisonedLastMonsterDiesAtTheStartOfItsAction) {
  auto list = Battle({Hero([](BasePro& b) { b.blind = 1; })}, {Mon(1, 1000, [](Base_mon& r) { r.poison = 3; })});
  (*list)[1]->hp = 30;
  model().BeginFight(list);
  EXPECT_EQ(model().battleResult, BATTLE_RESULT::a_win);
  ASSERT_EQ(model().reports->size(), 2u) << "the hero's miss, then the monster's poison";
  const BattleReport r = (*model().reports)[1];
  // The report gives the full 50, a twentieth of 1000 even with poison at 3, although just 30 hit
  // points were left; hp2 stops at 0 instead of -20.
  EXPECT_EQ(r.attacker.poison_hurt, 50);
  EXPECT_EQ(r.attacker.hp1, 30);
  EXPECT_EQ(r.attacker.hp2, 0);
  EXPECT_TRUE(r.targets.empty());
  // No attack took place, so the damage type keeps its zero value.
  EXPECT_EQ(r.attacker.type, DAMAGE_TYPE{});
}

TEST_F(TeamBattleTest, FrozenFighterRegeneratesTakesPoisonAndLosesBuffTurns) {
  AddTalent(7, 2, 0, 2, "冰封", [](Base_talent_up& up) { up.frozen = 1; });
  auto hero = Hero([](BasePro& b) {
    b.hp_res = 10;
    b.poison = 1;
  });
  auto list = Battle({hero}, {Mon(1, 1000, [](Base_mon& r) { r.blind = 1; })});
  BattleUnit& h = *(*list)[0];
  h.bufflist.AddBuff(std::make_shared<TalentVo>(7, 1));
  // Calculate brings the added buff into the fighter's own numbers. The hit points are lowered
  // afterwards, which leaves room for the regeneration of 2.
  h.Calculate();
  h.hp = h.mhp - 100;
  model().unitList = list;
  model().turns = 1;
  // Worked out before the action, so the expected value cannot be touched by what Fight changes.
  const int64_t poison = DungeonBattleModel::PoisonStep(h);
  const int64_t start = h.hp;
  BattleReport r = model().Fight(h);
  EXPECT_EQ(r.attacker.frozen, 1);
  EXPECT_EQ(r.attacker.recovery, 2);
  EXPECT_EQ(r.attacker.poison_hurt, poison);
  // Regeneration comes first and poison second, and both land in the same report.
  EXPECT_EQ(r.attacker.hp2, start + 2 - poison);
  EXPECT_TRUE(r.targets.empty()) << "a frozen fighter does not act";
  EXPECT_EQ(rnd->intCalls, 0) << "nor draws";
  ASSERT_EQ(r.attacker.buffs.size(), 1u);
  EXPECT_EQ(r.attacker.buffs[0].turns, 1);
  r = model().Fight(h);
  // The freeze still holds for this action and its turns run out within it: the state says frozen
  // while the buff list is already empty.
  EXPECT_EQ(r.attacker.frozen, 1);
  EXPECT_TRUE(r.attacker.buffs.empty()) << "the two-turn freeze is gone after its second action";
  // Free again, the hero makes the five draws of a normal attack: skill, talent, target, hit and
  // critical.
  rnd->ints = {0, 0, 0, 9999, 9999};
  r = model().Fight(h);
  EXPECT_EQ(r.attacker.frozen, 0);
  EXPECT_EQ(r.targets.size(), 1u);
}

TEST_F(TeamBattleTest, ConfusedHeroAloneMayHitItself) {
  struct Case {
    int32_t pick;
    int32_t hitIndex;
  };
  for (Case c : {Case{0, 0}, Case{1, 1}}) {
    // The two cases share one test body, so the singletons are reset between them. The random
    // source has to be installed again after the reset, which is why rnd is taken anew.
    testsupport::ResetProcessState();
    combattest::ClearRows();
    rnd = &testsupport::UseScriptedRandom();
    auto hero = Hero([](BasePro& b) {
      b.confusion = 1;
      // With this attack and no defence, one hit kills whoever is picked, so the result tells who
      // was hit.
      b.atk = 100000;
      b.def = 0;
    });
    auto list = Battle({hero}, {Mon(1, 100)});
    // skill, talent, pick, hit, critical
    rnd->ints = {0, 0, c.pick, 0, 9999};
    model().BeginFight(list);
    const BattleReport first = (*model().reports)[0];
    ASSERT_EQ(first.targets.size(), 1u);
    EXPECT_EQ(first.targets[0].index, c.hitIndex);
    if (c.hitIndex == 0) {
      EXPECT_EQ(model().battleResult, BATTLE_RESULT::b_win);
      // The battle ends with the hero's own death; the monster gets no action and no report.
      EXPECT_EQ(model().reports->size(), 1u);
      EXPECT_EQ(first.attacker.hp2, 0);
      EXPECT_EQ(hero->hp, 0) << "after a b_win the hero's stored hit points are 0";
    } else {
      EXPECT_EQ(model().battleResult, BATTLE_RESULT::a_win);
    }
  }
}

TEST_F(TeamBattleTest, EqualPowersKeepTheirOrderAndTheLastKillEndsTheTurn) {
  // With all five blind nobody is hurt, so the whole turn runs and the full order can be read from
  // the reports.
  const auto blind = [](BasePro& b) { b.blind = 1; };
  auto list = Battle({Hero(blind), Hero(blind), Hero(blind)},
                     {Mon(1, 100, [](Base_mon& r) { r.blind = 1; }), Mon(2, 100, [](Base_mon& r) { r.blind = 1; })});
  const int64_t powers[] = {0, 5, 0, 5, 0};
  // Higher power acts first and equal powers keep their list order: the two fives at 1 and 3 lead,
  // then 0, 2 and 4.
  for (size_t i = 0; i < list->size(); ++i) (*list)[i]->power = powers[i];
  model().unitList = list;
  // BeginFight is not used here, so the store that BattleTurn writes to has to be made by hand.
  model().reports = std::make_shared<BattleReports>();
  model().turns = 0;
  // False means the battle is not decided yet.
  EXPECT_FALSE(model().BattleTurn());
  std::vector<int32_t> order, acted;
  for (const auto& u : *list) order.push_back(u->index);
  for (size_t i = 0; i < model().reports->size(); ++i) acted.push_back((*model().reports)[i].attacker.index);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 0, 2, 4}));
  EXPECT_EQ(acted, order);

  // The hero kills the only monster: the monster, later in the order, does not act.
  auto strong = Hero([](BasePro& b) { b.atk = 100000; });
  model().BeginFight(Battle({strong}, {Mon(3, 100)}));
  EXPECT_EQ(model().battleResult, BATTLE_RESULT::a_win);
  ASSERT_EQ(model().reports->size(), 1u);
  EXPECT_EQ(model().reports->back().attacker.index, 0);
  EXPECT_EQ(model().reports->back().targets[0].hp2, 0);
}

TEST_F(TeamBattleTest, TalentBuffLandsOnAMiss) {
  AddTalent(5, 1, 10000, 2, "破甲", [](Base_talent_up& up) { up.cripple = 1; });
  TalentModel::Ist().common.push_back(std::make_shared<TalentVo>(5, 1));
  auto list = Battle({Hero([](BasePro& b) { b.blind = 1; })}, {Mon(1, 100)});
  model().unitList = list;
  model().turns = 1;
  // A miss ends the sequence after four numbers, since no critical is drawn for it.
  rnd->ints = {0, 0, 0, 0};  // skill, talent, pick, hit (a miss: blind)
  const BattleReport r = model().Fight(*(*list)[0]);
  ASSERT_EQ(r.targets.size(), 1u);
  const BRtarg& t = r.targets[0];
  EXPECT_TRUE(t.isMiss);
  EXPECT_EQ(t.new_buff_icon, 50);
  // The target is recorded after the buff has landed, so the report already shows the new state.
  EXPECT_EQ(t.cripple, 1);
  ASSERT_EQ(t.buffs.size(), 1u);
  EXPECT_EQ(t.buffs[0].icon, 50);
  EXPECT_EQ(t.buffs[0].turns, 2);
  EXPECT_EQ(t.type, DAMAGE_TYPE::p);
  EXPECT_EQ(r.attacker.type, DAMAGE_TYPE::p);
  EXPECT_EQ((*list)[1]->cripple, 1);
}

TEST_F(TeamBattleTest, LowestPicksTheFirstAmongEquals) {
  auto list = Battle({Hero(), Hero(), Hero()}, {Mon(1, 100)});
  // Heroes of the same level share one mhp, so halving it makes a three-way tie, which goes to the
  // first in the list.
  for (size_t i = 0; i < 3; ++i) (*list)[i]->hp = (*list)[i]->mhp / 2;
  model().unitList = list;
  const auto& lowest = model().SelectTarget(TARGET_TYPE::teamLowest, *(*list)[2]);
  ASSERT_EQ(lowest.size(), 1u);
  EXPECT_EQ(lowest[0], (*list)[0].get());
  (*list)[1]->hp -= 1;
  EXPECT_EQ(model().SelectTarget(TARGET_TYPE::teamLowest, *(*list)[0])[0], (*list)[1].get());
  // Sides are taken from the fighter passed in: a hero sees one enemy, and its team of three
  // includes itself.
  EXPECT_EQ(model().SelectTarget(TARGET_TYPE::enemyAll, *(*list)[0]).size(), 1u);
  EXPECT_EQ(model().SelectTarget(TARGET_TYPE::teamAll, *(*list)[0]).size(), 3u);
  EXPECT_EQ(model().SelectTarget(TARGET_TYPE::self, *(*list)[3])[0], (*list)[3].get());
}

TEST_F(TeamBattleTest, ReportStoreGivesBackWhatWasAdded) {
  BattleReports store;
  BattleReport r;
  r.turns = 9999;
  r.attacker.index = 2;
  r.attacker.name = "英雄";
  r.attacker.team_group = TEAM_TYPE::TEAM_A;
  r.attacker.skillid = 101;
  // The values lie near the ends of their ranges or below zero, so a field stored too narrow or
  // without its sign would come back changed.
  r.attacker.hp1 = int64_t{1} << 60;
  r.attacker.hp2 = -5;
  r.attacker.poison_hurt = INT32_MAX;
  r.attacker.frozen = 3;
  BRtarg t;
  t.index = 3;
  t.name = "怪物";
  t.team_group = TEAM_TYPE::TEAM_B;
  t.buffs = {BuffIconVo(50, 2), BuffIconVo(60, 1)};
  t.new_buff_icon = 50;
  t.hurt = 123456789;
  t.isCirt = true;
  t.type = DAMAGE_TYPE::p;
  t.hp_lim = INT64_MAX;
  r.targets = {t, t};
  // The two targets differ in these flags alone, so a mix-up between neighbouring records would
  // show.
  r.targets[1].isCirt = false;
  r.targets[1].isMiss = true;
  store.Add(r);
  // A report left at its defaults must also come back equal, and must not pick up anything from
  // the full one before it.
  BattleReport empty;
  store.Add(empty);
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[0], r);
  EXPECT_EQ(store[1], empty);
}

TEST_F(TeamBattleTest, HeroJoinsItsSlotOnce) {
  AdventureModel& team = AdventureModel::Ist();
  int changes = 0;
  team.Event_DataChange.Add([&] { ++changes; });
  HeroModel::Ist().JoinAdventure();
  EXPECT_EQ(team.heroList[0], HeroModel::Ist().data);
  EXPECT_EQ(team.HeroNum(), 1);
  // Joining raises the change event once for the whole step.
  EXPECT_EQ(changes, 1);
  auto other = std::make_shared<HeroVo>(5);
  other->teamNum = 2;
  other->teamPos = 1;
  team.HeroJoinTeam(other);  // same hero id, another team: only leaves its slot
  EXPECT_EQ(team.HeroNum(), 0);
  EXPECT_EQ(changes, 2);
  // The slot is already empty, so the same call finds nothing to remove and stays silent.
  team.HeroJoinTeam(other);
  EXPECT_EQ(changes, 2) << "nothing changed, nothing raised";
}

}  // namespace
