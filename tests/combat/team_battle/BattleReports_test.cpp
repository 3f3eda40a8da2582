// The report store across its blocks, its fighter table and the stores that follow it, and a
// seeded battle whose reports are pinned: the same seed gives the same draws and the same
// reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/team_battle/DungeonBattleModel.h"
#include "engine/Random.h"
#include "growth/hero/HeroVo.h"
#include "growth/talents/TalentModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Checks that a BattleReports store returns exactly what went in, although it keeps reports in its
// own packed form and builds a BattleReport again on reading. Reports enter in two ways: whole
// through Add, or piece by piece through Begin, Record and End, as a running battle writes them.
// The cases push the store past block borders, mix fighters that share a slot, and reuse memory
// left by earlier stores. The last case runs a whole seeded battle and compares a digest of its
// reports with a fixed number.
class BattleReportsTest : public ::testing::Test {
 protected:
  void SetUp() override { combattest::ClearRows(); }
};

BRtarg Record(int32_t index, std::string name, TEAM_TYPE team, int64_t hp) {
  BRtarg r;
  r.index = index;
  r.name = std::move(name);
  r.team_group = team;
  r.hp1 = hp;
  // The subtraction sets a floor for hp: anything below INT64_MIN + 7 would overflow. The
  // oversized report further down starts exactly at that floor.
  r.hp2 = hp - 7;
  r.hp_lim = 1000;
  return r;
}

TEST_F(BattleReportsTest, ManyReportsOfSharedSlotsComeBackWhole) {
  BattleReports store;
  std::vector<BattleReport> added;
  for (int32_t i = 0; i < 20000; ++i) {
    BattleReport r;
    r.turns = i / 4;
    // Slot 1 is held by two fighters of different names and by one of the other side.
    const int32_t who = i % 3;
    // The shift stays at 61 or less, so the hit points run from 1 to 2^61 and the stored numbers
    // vary widely in size.
    r.attacker =
        Record(1, who == 0 ? "甲" : "乙", who == 2 ? TEAM_TYPE::TEAM_B : TEAM_TYPE::TEAM_A, int64_t{1} << (i % 62));
    r.attacker.poison = i % 5 == 0 ? 1 : 0;  // the state changes back and forth
    if (i % 7 == 0) r.attacker.buffs = {BuffIconVo(i % 11, 2)};
    // Between none and three targets, so reports of different lengths follow one another and their
    // starts cannot be computed from the index.
    for (int32_t t = 0; t < i % 4; ++t) {
      r.targets.push_back(Record(t + 70, "丙", TEAM_TYPE::TEAM_B, -i));  // a slot beyond the hint table
      r.targets.back().hurt = i * 1000003LL;
      r.targets.back().isMiss = t % 2 == 1;
    }
    if (i == 12345) {
      // Larger than a block by itself.
      for (int32_t t = 0; t < 1000; ++t) r.targets.push_back(Record(t % 6, "丁", TEAM_TYPE::TEAM_A, INT64_MIN + 7 + t));
    }
    // The store takes the report before it is moved away; the other way round it would receive
    // emptied strings and vectors.
    store.Add(r);
    added.push_back(std::move(r));
  }
  ASSERT_EQ(store.size(), added.size());
  for (size_t i = 0; i < added.size(); ++i) ASSERT_EQ(store[i], added[i]) << "report " << i;
  EXPECT_EQ(store.back(), added.back());
}

TEST_F(BattleReportsTest, RecordsWrittenFromFightersComeBackWithTheirStateAtTheTime) {
  BattleReports store;
  const auto fighter = [](BattleUnit& u, int32_t index, const char* name, TEAM_TYPE team) {
    u.index = index;
    u.name = name;
    u.team_group = team;
  };
  BattleUnit hero, twin, mon;
  fighter(hero, 2, "英雄", TEAM_TYPE::TEAM_A);
  fighter(twin, 2, "英雄", TEAM_TYPE::TEAM_A);  // the same slot, name and side: a fighter of its own
  fighter(mon, 3, "怪物", TEAM_TYPE::TEAM_B);
  // The limit comes back as 500 because it is passed to Record from here.
  hero.mhp = 500;
  auto buff = std::make_shared<BuffVo>(9);
  buff->icon = 90;
  buff->turns = 2;
  hero.bufflist.list.push_back(buff);

  BattleReports::Numbers hit;
  hit.hp1 = 1000;
  hit.hp2 = 400;
  hit.hurt = 600;
  hit.isCirt = true;
  hit.type = DAMAGE_TYPE::p;
  BattleReports::Numbers actor;
  actor.skillid = 101;
  actor.hp1 = actor.hp2 = 500;
  actor.recovery = -3;
  actor.type = DAMAGE_TYPE::p;
  // Position 1 of the status array is the one that reads back as frozen.
  BattleReports::Status frozen{};
  frozen[1] = 1;
  for (int32_t turn = 1; turn <= 2; ++turn) {
    // The second argument is the number of targets. Targets are recorded first and the attacker
    // last, so the monster comes back as targets[0] and the hero as the attacker.
    store.Begin(turn, 1);
    store.Record(store.FighterOf(mon), hit, 1000, BattleReports::StatusOf(mon), mon.bufflist);
    store.Record(store.FighterOf(hero), actor, hero.mhp, frozen, hero.bufflist);
    store.End();
    buff->turns = 1;  // the marker changes between the two reports
  }
  // With no targets announced, the single record is the attacker.
  store.Begin(3, 0);
  store.Record(store.FighterOf(twin), BattleReports::Numbers{}, 0, BattleReports::Status{}, twin.bufflist);
  store.End();
  // A report added whole, with a damage type beyond the usual ones, between written ones.
  BattleReport odd;
  odd.turns = 4;
  odd.attacker = Record(5, "丙", TEAM_TYPE::TEAM_B, 77);
  odd.attacker.type = static_cast<DAMAGE_TYPE>(-9);
  store.Add(odd);

  ASSERT_EQ(store.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    const BattleReport r = store[i];
    EXPECT_EQ(r.turns, static_cast<int32_t>(i + 1));
    ASSERT_EQ(r.targets.size(), 1u);
    const BRtarg& t = r.targets[0];
    EXPECT_EQ(t.index, 3);
    EXPECT_EQ(t.name, "怪物");
    EXPECT_EQ(t.team_group, TEAM_TYPE::TEAM_B);
    EXPECT_EQ(t.hp1, 1000);
    EXPECT_EQ(t.hp2, 400);
    EXPECT_EQ(t.hurt, 600);
    EXPECT_EQ(t.hp_lim, 1000);
    EXPECT_TRUE(t.isCirt);
    EXPECT_FALSE(t.isMiss);
    EXPECT_TRUE(t.buffs.empty());
    const BRtarg& a = r.attacker;
    EXPECT_EQ(a.index, 2);
    EXPECT_EQ(a.name, "英雄");
    EXPECT_EQ(a.skillid, 101);
    EXPECT_EQ(a.hp1, 500);
    EXPECT_EQ(a.hp2, 500);
    EXPECT_EQ(a.recovery, -3);
    EXPECT_EQ(a.hp_lim, 500);
    EXPECT_EQ(a.frozen, 1);
    EXPECT_EQ(a.type, DAMAGE_TYPE::p);
    // The same buff object is behind both reports, so 2 turns in the first and 1 in the second
    // show that its state was stored when recorded, not looked up on reading.
    EXPECT_EQ(a.buffs, (std::vector<BuffIconVo>{BuffIconVo(90, i == 0 ? 2 : 1)})) << "report " << i;
  }
  const BattleReport lone = store[2];
  EXPECT_TRUE(lone.targets.empty());
  EXPECT_EQ(lone.attacker.name, "英雄");
  EXPECT_TRUE(lone.attacker.buffs.empty()) << "the twin's own state, not the hero's";
  EXPECT_EQ(lone.attacker.frozen, 0);
  EXPECT_EQ(store[3], odd);
}

TEST_F(BattleReportsTest, StoresThatFollowALargeOneComeBackWhole) {
  // Each store leaves its blocks and its list of starts to the next, which writes over them.
  for (int32_t round = 0; round < 3; ++round) {
    BattleReports store;
    std::vector<BattleReport> added;
    // Large, small, large: the middle store fills just part of what it takes over, and the last
    // one has to grow past it again.
    const int32_t count = round == 1 ? 3000 : 30000;
    for (int32_t i = 0; i < count; ++i) {
      BattleReport r;
      r.turns = i + round;
      // The values depend on the round, so bytes left from an earlier store would not compare
      // equal.
      r.attacker = Record(i % 6, "甲", TEAM_TYPE::TEAM_A, int64_t{i} * (round + 1));
      for (int32_t t = 0; t < 2; ++t) {
        r.targets.push_back(Record(t + 3, "乙", TEAM_TYPE::TEAM_B, 1000 - i));
        r.targets.back().hurt = int64_t{i} * 7 + round;
      }
      store.Add(r);
      added.push_back(std::move(r));
    }
    ASSERT_EQ(store.size(), added.size()) << "round " << round;
    for (size_t i = 0; i < added.size(); ++i) ASSERT_EQ(store[i], added[i]) << "round " << round << ", report " << i;
  }
}

// A small digest of every field of the reports.
uint64_t Digest(const BattleReports& reports) {
  uint64_t h = 1469598103934665603ULL;
  // Each value is folded in by an exclusive or and a multiplication, so order counts as well as
  // content. The arithmetic is unsigned and may wrap.
  const auto mix = [&h](int64_t v) { h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ULL; };
  const auto rec = [&](const BRtarg& r) {
    mix(r.index);
    for (char c : r.name) mix(c);
    mix(static_cast<int64_t>(r.team_group));
    mix(r.skillid);
    // Icon and turns share one number: icon 50 with 2 turns becomes 50002.
    for (const BuffIconVo& b : r.buffs) mix(b.icon * 1000 + b.turns);
    // The order of these fields is part of the pinned digest; moving one changes the number even
    // if the battle stays the same.
    for (int64_t v : {int64_t{r.new_buff_icon}, r.hp1, r.hp2, r.hp_lim, int64_t{static_cast<int32_t>(r.type)}, r.hurt,
                      int64_t{r.isCirt}, int64_t{r.isMiss}, r.recovery, r.poison_hurt, int64_t{r.revive}})
      mix(v);
    for (int32_t v :
         {r.silent, r.frozen, r.palsy, r.confusion, r.sleep, r.weak, r.seal, r.curse, r.poison, r.blind, r.cripple})
      mix(v);
  };
  for (size_t i = 0; i < reports.size(); ++i) {
    const BattleReport r = reports[i];
    mix(r.turns);
    rec(r.attacker);
    for (const BRtarg& t : r.targets) rec(t);
  }
  return h;
}

TEST_F(BattleReportsTest, SeededBattleGivesTheSameReports) {
  combattest::AddTalent(5, 1, 3000, 2, "破甲", [](Base_talent_up& up) { up.cripple = 1; });
  TalentModel::Ist().common.push_back(std::make_shared<TalentVo>(5, 1));
  std::vector<std::shared_ptr<HeroVo>> heroes;
  for (int32_t i = 0; i < 3; ++i) {
    auto h = std::make_shared<HeroVo>(1);
    h->name = "英雄" + std::to_string(i);
    h->atk = 40 + 10 * i;
    h->mhp = 2000;
    h->hp_res = 100;
    h->dge = 3000;
    h->crit = 2000;
    h->SetHp(h->mhp);
    heroes.push_back(h);
  }
  std::vector<std::shared_ptr<MonVo>> mons;
  for (int32_t id = 1; id <= 3; ++id) {
    combattest::AddMon(id, id == 3 ? 3 : 2, 10, 100, 30 + id, 5, 3000, [](Base_mon& r) { r.dge = 2000; });
    mons.push_back(std::make_shared<MonVo>(id));
  }
  // Seeded after the heroes, monsters and talent are made, so the fixed sequence begins with the
  // battle itself.
  engine::Random::SetSource(std::make_unique<engine::MersenneRandom>(20240601));
  DungeonBattleModel& model = DungeonBattleModel::Ist();
  model.BeginFight(DungeonBattleModel::InitBattleData(heroes, mons));
  EXPECT_EQ(model.battleResult, BATTLE_RESULT::a_win);
  EXPECT_EQ(model.reports->size(), 405u);
  EXPECT_EQ(Digest(*model.reports), 10887756633262955476ULL);
  // The next number of the sequence shows how many draws were used. An extra or missing draw at
  // the very end would leave the digest alone but change this value.
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), 889152139) << "the battle made exactly its draws";
}

}  // namespace
