#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/drops/DropModel.h"
#include "combat/idle/GuajiModel.h"
#include "combat/stages/MapModel.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "framework/core/Main.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "tests/support/TestSupport.h"

// The shipped templates over one stage row (experience 20, gold 30, level 40) whose loot table
// gives goods 12 (x1) or 13 (x2..3) by a draw below 3000 or 6000; the game clock stands still
// at a fixed server time unless a test moves it; the timers run from the tests.
class IdleTest : public ::testing::Test {
 protected:
  static constexpr int32_t T0 = 1700000000;
  static constexpr int32_t STAGE = 101;

  void SetUp() override {
    testsupport::UseShippedData();
    engine::Files::SetPersistentDir(dir.str());
    engine::Preferences::Reload();
    ServerTime::time = T0;
    ServerTime::localTime = 0;
    ServerTime::webTime = true;
    ConfigData::mapDic.Clear();
    ConfigData::goodsDic.Clear();
    Stage(STAGE, 20, 30, 40, {{3000, 12, 1, 1}, {3000, 13, 2, 3}, {500, 14}});
    MapModel::auto_id = STAGE;
    HeroModel::Ist().data = std::make_shared<HeroVo>(1);
    HeroModel::Ist().UpdateHero();
    rnd = &testsupport::UseScriptedRandom();
    main = Main::BuildScene();
  }

  static void Stage(int32_t id, int32_t exp, int32_t gold, int32_t level, std::vector<std::vector<int32_t>> items) {
    Base_map row;
    row.id = id;
    row.type = 1;
    row.level = level;
    row.exp = exp;
    row.gold = gold;
    row.items = std::move(items);
    row.name = "关卡" + std::to_string(id);
    ConfigData::mapDic.Add(id, std::make_shared<const Base_map>(row));
  }
  // Whole seconds of the shared timers, in quarter-second steps.
  static void Seconds(int s) {
    for (int i = 0; i < s * 4; ++i) TimerModel::Ist().Update(0.25f);
  }
  static GuajiModel& G() { return GuajiModel::Ist(); }
  // The count of the offline entry of a goods id; -1 when there is none.
  static int64_t Pending(int32_t id) {
    for (auto& e : G().offlinelist)
      if (e->gvo && e->gvo->id == id) return e->gvo->num;
    return -1;
  }
  static bool Toasted(const std::string& s) {
    for (auto& m : MessageModel::msgList)
      if (m == s) return true;
    return false;
  }

  testsupport::TempDir dir;
  testsupport::ScriptedRandom* rnd = nullptr;
  Main* main = nullptr;
};
