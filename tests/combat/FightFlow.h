#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/fight/GamePlayModel.h"
#include "combat/stages/MapModel.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/TestSupport.h"

namespace combattest {

// A small world: stages 101 -> 102 -> 103, a boss map and one map of every other kind, an elite
// 2001 and a boss 3001. The battle screen's part is played by answering a map change with
// NextMon, as the screen does. The fight's events are logged in order.
class FightFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRows();
    rnd = &testsupport::UseScriptedRandom();
    AddMap(101, 1, 1, {2001}, 3001, 0, 102);
    AddMap(102, 1, 1, {2001}, 3001, 0, 103);
    AddMap(103, 1, 1, {2001}, 3001, 0, 0);
    AddMap(301, 3, 1, {3001}, 3001, 600);
    AddMap(401, 4, 1, {});
    AddMap(501, 5, 1, {});
    AddMap(601, 6, 1, {2001});
    AddMap(701, 7, 1, {});
    AddMap(801, 8, 1, {2001});
    AddMap(901, 9, 1, {3001}, 3001);
    AddMon(2001, 2, 10, 50, 10, 0, 100);
    AddMon(3001, 3, 10, 200, 10, 0, 100);
    tokens.push_back(MapModel::event_change.Add([] { GamePlayModel::Ist().NextMon(); }));
    tokens.push_back(GamePlayModel::event_monster_reborn.Add([this] { Log("reborn"); }));
    tokens.push_back(GamePlayModel::event_updateMsg.Add([this](const std::string& m) { Log("msg:" + m); }));
    tokens.push_back(GamePlayModel::event_kill_mon.Add([this](std::shared_ptr<BattleUnit> u) { Log("kill"); }));
    tokens.push_back(GamePlayModel::event_battle_over.Add([this](bool win) { Log(win ? "won" : "lost"); }));
  }
  void TearDown() override {
    MapModel::event_change.Remove(tokens[0]);
    GamePlayModel::event_monster_reborn.Remove(tokens[1]);
    GamePlayModel::event_updateMsg.Remove(tokens[2]);
    GamePlayModel::event_kill_mon.Remove(tokens[3]);
    GamePlayModel::event_battle_over.Remove(tokens[4]);
  }
  void Log(const std::string& s) { log.push_back(s); }
  int Count(const std::string& s) const { return static_cast<int>(std::count(log.begin(), log.end(), s)); }
  GamePlayModel& fight() { return GamePlayModel::Ist(); }
  MapModel& maps() { return MapModel::Ist(); }
  bool Playing() { return fight().state == PLAY_STATE::play; }
  int32_t MapId() { return maps().currentVo ? maps().currentVo->id : 0; }
  // The game starts on its map; the first monster fights a second later.
  void Start() {
    maps().StartGame();
    Seconds(1);
  }
  // The hero kills the current monster with one hit; later draws (the next monster's) give 0.
  void HeroKills() {
    fight().mon->hp = 1;
    rnd->ints = {0, 0, 0, 9999, 0};
    fight().HeroAttack();
  }
  // The current monster kills the hero with one hit; later draws give 0.
  void MonsterKills() {
    fight().hero->hp = 1;
    rnd->ints = {0, 0, 0, 9999, 0};
    fight().MonAttack();
  }

  testsupport::ScriptedRandom* rnd = nullptr;
  std::vector<std::string> log;
  std::vector<EventToken> tokens;
};

}  // namespace combattest
