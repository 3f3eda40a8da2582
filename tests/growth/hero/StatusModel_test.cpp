/*
 * Checks the timed experience and attack boosts and the experience rate that depends on the world
 * level. Rates and end times are static fields of StatusModel, the level table comes from
 * GameService, and a one-second tick compares the end times with the server clock. Two clocks are
 * driven apart: At sets the server time, while Seconds runs the timers without moving it. A test
 * therefore has to call At first and then let a second pass before the tick can see the new time.
 * Updates raised by the model feed the hero's recomputation and are counted here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/StatusModel.h"
#include "persistence/server/GameService.h"
#include "tests/support/TestSupport.h"

namespace {

using Bands = std::vector<std::vector<int32_t>>;

// The game clock standing at a fixed server time (moved by the tests), a hero of level 20, and
// the updates of the boost model counted.
class StatusTest : public ::testing::Test {
 protected:
  static constexpr int32_t T0 = 1700000000;

  void SetUp() override {
    ServerTime::time = T0;
    ServerTime::localTime = 0;
    ServerTime::webTime = true;
    HeroModel::Ist().data = std::make_shared<HeroVo>(20);
    StatusModel::event_update.Add([this] { ++updates; });
    oldSink = engine::Log::SetSink([this](engine::LogLevel, const std::string& m) { log.push_back(m); });
  }
  // The sink captures this fixture, so the old one has to be back before the fixture is destroyed.
  void TearDown() override { engine::Log::SetSink(std::move(oldSink)); }

  static StatusModel& S() { return StatusModel::Ist(); }
  static void At(int64_t t) { ServerTime::time = static_cast<double>(t); }
  // Quarter steps are exact in binary, so four of them make a whole second with no drift in the
  // timer.
  static void Seconds(int s) {
    for (int i = 0; i < s * 4; ++i) TimerModel::Ist().Update(0.25f);
  }

  int updates = 0;
  std::vector<std::string> log;
  engine::Log::Sink oldSink;
};

// A row is low end, high end and percent, both ends inside, matched against hero level minus world
// level. 25 - 20 = 5 fits both {0, 5, 150} and {5, 10, 120}, and the earlier row wins with 1.5.
// Rows with fewer than three numbers are passed over before their values are read.
TEST_F(StatusTest, WorldLevelRateTakesTheFirstBandThatHoldsTheDifferenceAndPassesOverShortRows) {
  const Bands bands = {{-5, -1, 80}, {7}, {0, 5, 150}, {5, 10, 120}, {}, {11, 20}, {11, 20, 1125}};
  struct Case {
    int32_t level, wlv;
    float rate;
    bool raised;
  } cases[] = {
      {20, 22, 0.8f, true},  // -2
      {20, 20, 1.5f, true},  // 0: the lower end is inside
      {25, 20, 1.5f, true},  // 5: the edge of two bands takes the first
      {26, 20, 1.2f, true},  // 6
      {31, 20, 11.25f, true},  // 11: the short row [11, 20] before it is no band
      {20, 26, 1.0f, false},  // -6: outside every band
      {41, 20, 1.0f, false},  // 21
      {20, std::numeric_limits<int32_t>::min(), 1.0f, false},  // a difference beyond 32 bits
  };
  GameService::lv_area = bands;
  for (const Case& c : cases) {
    HeroModel::Ist().data->level = c.level;
    GameService::wlv = c.wlv;
    // A value that no band gives, so a result of 1 proves that the rate was written and not just
    // left over.
    StatusModel::wlv_exp_rate = 7.0f;
    updates = 0;
    S().Set_wlv_rate();
    EXPECT_FLOAT_EQ(StatusModel::wlv_exp_rate, c.rate) << c.level << " - " << c.wlv;
    // Outside every band the rate still falls back to 1 but no update is raised.
    EXPECT_EQ(updates, c.raised ? 1 : 0) << c.level << " - " << c.wlv;
  }
  EXPECT_EQ(log.back(), "世界等级加成为：1");
  // No data from the server: rate 1.
  GameService::lv_area.clear();
  GameService::wlv = 0;
  S().Set_wlv_rate();
  EXPECT_FLOAT_EQ(StatusModel::wlv_exp_rate, 1.0f);
}

// Init may run again without adding a second listener or a second tick; a doubled level-up
// listener would show in the count.
TEST_F(StatusTest, InitTicksAndFollowsLevelUpsOnceHoweverOftenItRuns) {
  GameService::wlv = 20;
  GameService::lv_area = {{0, 0, 100}, {1, 1, 150}};
  S().Init();
  S().Init();
  EXPECT_FLOAT_EQ(StatusModel::wlv_exp_rate, 1.0f);
  EXPECT_EQ(HeroModel::event_LevelUp.Count(), 1u);
  HeroModel::Ist().data->level = 21;
  HeroModel::Ist().LevelUp();
  EXPECT_FLOAT_EQ(StatusModel::wlv_exp_rate, 1.5f);
  // One tick a second, not two: the first tick also starts the day.
  StatusModel::exp_rate_time = StatusModel::adb_rate_time = T0 + 100;
  updates = 0;
  Seconds(1);
  EXPECT_EQ(StatusModel::ts, TimerModel::Today());
  updates = 0;
  Seconds(3);
  EXPECT_EQ(updates, 0) << "both boosts run: nothing to report";
}

// The end time is inclusive: a boost set to T0 + 10 holds at that second and drops at T0 + 11. The
// attack boost is kept running so that the updates counted come from the experience boost alone.
TEST_F(StatusTest, TheTickEndsABoostOnlyAfterItsLastSecondAndReportsEverySecondAfter) {
  S().Init();
  S().Set_exp_rate(10);
  EXPECT_EQ(StatusModel::exp_rate_time, T0 + 10);
  EXPECT_FLOAT_EQ(StatusModel::exp_rate, 1.5f);
  StatusModel::adb_rate_time = T0 + 1000;
  StatusModel::adb_rate = 1.5f;
  At(T0 + 10);
  Seconds(1);
  EXPECT_FLOAT_EQ(StatusModel::exp_rate, 1.5f) << "the end second still runs";
  At(T0 + 11);
  updates = 0;
  Seconds(1);
  EXPECT_FLOAT_EQ(StatusModel::exp_rate, 1.0f);
  EXPECT_FLOAT_EQ(StatusModel::adb_rate, 1.5f);
  EXPECT_EQ(updates, 1);
  Seconds(2);
  EXPECT_EQ(updates, 3) << "the hero is recomputed every second while a boost is off";
}

TEST_F(StatusTest, ANewDayResetsTheAttackCountAndRefreshesTheWorldRate) {
  // Marks today as already seen; otherwise the first tick would count as a new day and clear the
  // attack count.
  StatusModel::ts = TimerModel::Today();
  S().Init();
  S().Set_adb_rate(60);
  S().Set_adb_rate(60);
  EXPECT_EQ(StatusModel::adb_rate_num, 2);
  EXPECT_EQ(StatusModel::adb_rate_time, T0 + 120) << "the second extends the first";
  GameService::wlv = 20;
  GameService::lv_area = {{0, 0, 130}};
  // The day turns on the first tick at or after midnight. One second earlier both the count and
  // the world rate must be untouched, although the new table is already in place.
  const int32_t midnight = TimerModel::Today() + 86400;
  At(midnight - 1);
  Seconds(1);
  EXPECT_EQ(StatusModel::adb_rate_num, 2);
  EXPECT_FLOAT_EQ(StatusModel::wlv_exp_rate, 1.0f) << "the server's new table waits for the day";
  At(midnight);
  Seconds(1);
  EXPECT_EQ(StatusModel::ts, midnight);
  EXPECT_EQ(StatusModel::adb_rate_num, 0);
  EXPECT_FLOAT_EQ(StatusModel::wlv_exp_rate, 1.3f);
}

// The new end is the later of now and the old end, plus the duration. Starting from the expired T0
// - 5000 would swallow 5000 of the 14400 seconds.
TEST_F(StatusTest, ExtendingRunsFromNowOnceOverAndFromTheEndWhileRunningWithinThirtyTwoBits) {
  StatusModel::exp_rate_time = T0 - 5000;
  S().Set_exp_rate(StatusModel::ADV_EXP_TIME);
  EXPECT_EQ(StatusModel::exp_rate_time, T0 + 14400) << "an expired boost starts from now";
  S().Set_exp_rate(StatusModel::ADV_EXP_TIME);
  EXPECT_EQ(StatusModel::exp_rate_time, T0 + 28800);
  // Only 10 seconds fit below the limit; a wrapped sum would be negative and read as long expired,
  // so it stops at the maximum.
  StatusModel::exp_rate_time = std::numeric_limits<int32_t>::max() - 10;
  S().Set_exp_rate(StatusModel::ADV_EXP_TIME);
  EXPECT_EQ(StatusModel::exp_rate_time, std::numeric_limits<int32_t>::max());
  StatusModel::adb_rate_num = std::numeric_limits<int32_t>::max();
  S().Set_adb_rate(1);
  EXPECT_EQ(StatusModel::adb_rate_num, std::numeric_limits<int32_t>::max());
}

// Only end times are restored, so LoadUpdate derives both rates by comparing them with now,
// without waiting for a tick and with the same inclusive end.
TEST_F(StatusTest, LoadUpdateRebuildsTheRatesFromTheRestoredEndTimesAtOnce) {
  struct Case {
    int32_t adb_end, exp_end;
    float adb, exp;
  } cases[] = {
      {T0 + 100, T0 + 1, 1.5f, 1.5f},
      {T0, T0 - 1, 1.5f, 1.0f},  // an end time of now still runs
      {0, 0, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    StatusModel::adb_rate_time = c.adb_end;
    StatusModel::exp_rate_time = c.exp_end;
    S().LoadUpdate();
    EXPECT_FLOAT_EQ(StatusModel::adb_rate, c.adb) << c.adb_end;
    EXPECT_FLOAT_EQ(StatusModel::exp_rate, c.exp) << c.exp_end;
  }
  // The attack boost restored from a save ends at its time once the tick runs.
  StatusModel::adb_rate_time = T0 + 2;
  S().LoadUpdate();
  S().Init();
  At(T0 + 2);
  Seconds(1);
  EXPECT_FLOAT_EQ(StatusModel::adb_rate, 1.5f);
  At(T0 + 3);
  Seconds(1);
  EXPECT_FLOAT_EQ(StatusModel::adb_rate, 1.0f);
}

TEST_F(StatusTest, TheAttackBoostMultipliesTheHerosAttackThroughItsUpdate) {
  HeroModel& hero = HeroModel::Ist();
  hero.UpdateHero();
  const int32_t atk = hero.data->atk;
  StatusModel::adb_rate_time = T0 + 60;
  S().LoadUpdate();
  // LoadUpdate sets the rate; this call carries it to the hero, whose attack is rounded to the
  // nearest integer with halves to even.
  S().UpdateData();
  EXPECT_EQ(hero.data->atk, static_cast<int32_t>(std::nearbyint(1.5f * static_cast<float>(atk))));
  At(T0 + 61);
  // Called directly, without the timers: past the end it drops the rate and recomputes the hero in
  // the same call, back to the starting attack.
  S().OnTimer();
  EXPECT_EQ(hero.data->atk, atk);
}

TEST_F(StatusTest, RatesAreWrittenInShortestDecimalForm) {
  EXPECT_EQ(StatusModel::Decimal(1.0f * 150 / 100 * 100.0f), "150");
  EXPECT_EQ(StatusModel::Decimal(1.0f * 1125 / 100 * 100.0f), "1125");
  EXPECT_EQ(StatusModel::Decimal(1.125f * 100.0f), "112.5");
  // 1.15 is not exact in single precision; its product with 100 rounds back to 115, and the
  // shortest form must not print digits of the error.
  EXPECT_EQ(StatusModel::Decimal(1.0f * 115 / 100 * 100.0f), "115");
  EXPECT_EQ(StatusModel::Decimal(3 * 0.5), "1.5");
  EXPECT_EQ(StatusModel::Decimal(1e7f), "10000000");
}

}  // namespace
