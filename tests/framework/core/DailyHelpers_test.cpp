/*
 * Pins down the day stamp and the weighted draw, two helpers that lean on the clock and on random
 * numbers. The clock is set by writing the static fields of ServerTime, and the random source is
 * swapped for a scripted one that counts its calls. PickIndex gets its roll from the test while
 * Pick draws its own, so the running sum and the draw are checked apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/core/DayStamp.h"
#include "framework/core/ServerTime.h"
#include "framework/core/WeightedPick.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DayStampTest, ANewDayStepsOnceFromMidnightUtc8) {
  constexpr int32_t midnight = 1700064000;  // 2023-11-16 00:00 UTC+8
  ServerTime::localTime = 0;
  struct Case {
    int32_t now, stamp;
    bool stepped;
  } cases[] = {
      {midnight - 1, midnight - 86400, false},  // one second before
      {midnight, midnight - 86400, true},  // at the boundary
      {midnight + 7200, midnight - 5 * 86400, true},  // several days away: one step
      {midnight + 7200, midnight, false},
      {midnight + 7200, 0, true},  // a new game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    ServerTime::time = c.now;
    int32_t stamp = c.stamp;
    EXPECT_EQ(NewDay(stamp), c.stepped);
    // A step writes the midnight of the current day, so a stamp five days old catches up at once;
    // without a step the stamp keeps its value.
    EXPECT_EQ(stamp, c.stepped ? (c.now >= midnight ? midnight : midnight - 86400) : c.stamp);
  }
}

TEST(WeightedPickTest, BothRulesPickByTheRunningSum) {
  // The running sums are 0, 30 and 100. A roll of 30 is met by the sum 30 under AtLeast (index 1),
  // while Above has to go on to 100 (index 2).
  const std::vector<int32_t> w = {0, 30, 70};
  auto id = [](int32_t x) { return x; };
  using weighted::Rule;
  EXPECT_EQ(weighted::PickIndex(w, id, 0, Rule::AtLeast), 0u) << "a sum equal to the roll qualifies";
  EXPECT_EQ(weighted::PickIndex(w, id, 0, Rule::Above), 1u) << "an entry of weight 0 is never above";
  EXPECT_EQ(weighted::PickIndex(w, id, 30, Rule::AtLeast), 1u);
  EXPECT_EQ(weighted::PickIndex(w, id, 30, Rule::Above), 2u);
  EXPECT_EQ(weighted::PickIndex(w, id, 99, Rule::Above), 2u);
  EXPECT_EQ(weighted::PickIndex(w, id, 100, Rule::Above), std::nullopt);
}

TEST(WeightedPickTest, AZeroOrNegativeTotalDrawsNothing) {
  auto& rnd = testsupport::UseScriptedRandom();
  rnd.ints = {5};
  auto id = [](int32_t x) { return x; };
  EXPECT_EQ(weighted::Pick(std::vector<int32_t>{}, id, weighted::Rule::AtLeast), std::nullopt);
  EXPECT_EQ(weighted::Pick(std::vector<int32_t>{0, 0}, id, weighted::Rule::Above), std::nullopt);
  EXPECT_EQ(weighted::Pick(std::vector<int32_t>{-10, 5}, id, weighted::Rule::AtLeast), std::nullopt);
  // The three refused totals must not use up the scripted number, which is still there for the
  // draw below.
  EXPECT_EQ(rnd.intCalls, 0);
  // Weights summing past 32 bits do not wrap.
  const std::vector<int32_t> big = {2147483647, 2147483647, 10};
  EXPECT_EQ(weighted::Pick(big, id, weighted::Rule::Above), 0u);
  EXPECT_EQ(rnd.intCalls, 1);
  // The sums are 2147483647, 4294967294 and 4294967304; the roll equals the second, so Above
  // passes on to the third.
  EXPECT_EQ(weighted::PickIndex(big, id, 4294967294LL, weighted::Rule::Above), 2u);
}

}  // namespace
