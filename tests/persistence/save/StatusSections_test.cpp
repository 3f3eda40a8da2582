/*
 * Checks that the timed boosts survive a save and a load. Each round trip pins the clock, sets the
 * static boost fields, takes the save text, wipes the fields and reads the text back, so what is
 * found afterwards was restored by the load. The multipliers are not in the saved section; the
 * load has to work them out from the end times and the clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Time.h"
#include "framework/core/ServerTime.h"
#include "framework/core/TimerModel.h"
#include "growth/hero/StatusModel.h"
#include "tests/persistence/save/SaveFixture.h"

namespace {

constexpr int32_t T0 = 1700000000;

// Sets the server time together with the local reading it was taken at, so that the two describe
// the same moment.
void ClockAt(int32_t t) {
  ServerTime::time = t;
  ServerTime::localTime = engine::Time::realtimeSinceStartup();
  ServerTime::webTime = true;
}

// Multipliers go back to 1.0, so a 1.5 seen after a load cannot be left over from before.
void ClearBoosts() {
  StatusModel::adb_rate_time = StatusModel::exp_rate_time = StatusModel::adb_rate_num = StatusModel::ts = 0;
  StatusModel::adb_rate = StatusModel::exp_rate = 1.0f;
}

}  // namespace

// The boosts come back running until their end times, with today's attack count kept.
TEST_F(SaveTest, RunningBoostsAndTheirDayCountComeBackRunning) {
  ClockAt(T0);
  StatusModel::adb_rate_time = T0 + 100;
  StatusModel::exp_rate_time = T0 + 5000;
  StatusModel::adb_rate_num = 2;
  StatusModel::ts = TimerModel::Today();
  const std::string text = SaveDataModel::GameData();
  const std::string section = R"("status":{"adb_rate_time":)" + std::to_string(T0 + 100) +
                              R"(,"adb_rate_num":2,"exp_rate_time":)" + std::to_string(T0 + 5000) + R"(,"ts":)" +
                              std::to_string(TimerModel::Today()) + "}";
  EXPECT_NE(text.find(section), std::string::npos) << text;

  ClearBoosts();
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(StatusModel::adb_rate_time, T0 + 100);
  EXPECT_EQ(StatusModel::exp_rate_time, T0 + 5000);
  EXPECT_EQ(StatusModel::adb_rate_num, 2);
  EXPECT_EQ(StatusModel::ts, TimerModel::Today());
  EXPECT_FLOAT_EQ(StatusModel::adb_rate, 1.5f) << "before any frame";
  EXPECT_FLOAT_EQ(StatusModel::exp_rate, 1.5f);
  // Equal text means the whole save is unchanged, its clock value included, not just the boost
  // section.
  EXPECT_EQ(SaveDataModel::GameData(), text);
}

// The boosts are ended against the clock as the save's time moved it: a boost that ran out
// between the clock and the save's time is off after the load, and an old day stamp resets the
// day's count.
TEST_F(SaveTest, BoostsOverAtTheSavesTimeAndAnOldDayAreEndedByTheLoad) {
  ClockAt(T0);
  StatusModel::adb_rate_time = T0 + 500;
  StatusModel::exp_rate_time = T0 + 5000;
  StatusModel::adb_rate_num = 3;
  // One day of 86400 seconds before today's stamp, so the count of 3 belongs to yesterday.
  StatusModel::ts = TimerModel::Today() - 86400;
  std::string text = SaveDataModel::GameData();
  const std::string clock = "\"time\":" + std::to_string(T0);
  // Stops here if the time is not found, because the replace below needs a valid position.
  ASSERT_NE(text.find(clock), std::string::npos);
  // The save's time becomes T0 + 1000. The boost ending at T0 + 500 still runs by the clock set
  // above but is over by the save's time, while the one ending at T0 + 5000 outlasts both.
  text.replace(text.find(clock), clock.size(), "\"time\":" + std::to_string(T0 + 1000));

  ClearBoosts();
  GameModel::GameState = GAME_STATE::no_game;
  ASSERT_TRUE(SaveDataModel::ReadGame(text));
  EXPECT_EQ(TimerModel::NowTime(), T0 + 1000);
  EXPECT_FLOAT_EQ(StatusModel::adb_rate, 1.0f);
  EXPECT_FLOAT_EQ(StatusModel::exp_rate, 1.5f);
  EXPECT_EQ(StatusModel::adb_rate_num, 0);
  EXPECT_EQ(StatusModel::ts, TimerModel::Today());
}

TEST_F(RecordReadTest, BoostValuesPlayNeverWritesFailTheLoad) {
  // The cases cover negative values, 2147483648 as one past the 32-bit signed maximum, a fraction,
  // a number given as a string, and an array in place of the object.
  ExpectEachRejected({
      R"("status":{"exp_rate_time":-1})",
      R"("status":{"adb_rate_time":2147483648})",
      R"("status":{"adb_rate_num":-3})",
      R"("status":{"ts":1.5})",
      R"("status":{"exp_rate_time":"1700000000"})",
      R"("status":[])",
  });
}
