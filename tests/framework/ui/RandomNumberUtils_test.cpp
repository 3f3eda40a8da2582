/*
 * Checks draws that build a generator from a seed, take one value and scale it into a range. Two
 * tests script the generators to control the draws and record the seeds; the last one sets no
 * script and checks repeatability and bounds.
 */
#include "framework/ui/RandomNumberUtils.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/TestSupport.h"

namespace {

TEST(RandomNumberUtils, EachCallDrawsFromANewGeneratorOfItsSeed) {
  auto& seeded = testsupport::UseScriptedSeeded();
  testsupport::ScriptedRandom a, b, c;
  a.doubles = {0.25};
  b.doubles = {0.5};
  c.ints = {6};
  seeded.scripts = {a, b, c};

  // A draw of 0.25 lies a quarter of the way from 2 to 4, which is 2.5.
  EXPECT_FLOAT_EQ(RandomNumberUtils::RandomFloat(7, 2.0f, 4.0f), 2.5f);
  EXPECT_FLOAT_EQ(RandomNumberUtils::RandomFloat(-1, 5.0f, 1.0f), 3.0f);  // max below min scales downwards
  EXPECT_EQ(RandomNumberUtils::RandomInt(42, 3, 9), 6);
  // Seed -1 arrives as 0xFFFFFFFF because the 32-bit value is widened without its sign.
  EXPECT_EQ(seeded.seeds, (std::vector<uint64_t>{7, 0xFFFFFFFFu, 42}));
}

TEST(RandomNumberUtils, AnEmptyIntegerRangeGivesMinWithoutADraw) {
  auto& seeded = testsupport::UseScriptedSeeded();
  EXPECT_EQ(RandomNumberUtils::RandomInt(1, 5, 5), 5);
  EXPECT_EQ(RandomNumberUtils::RandomInt(1, 9, 2), 9);
  EXPECT_TRUE(seeded.seeds.empty());
}

TEST(RandomNumberUtils, TheSeededGeneratorRepeatsPerSeedAndStaysInRange) {
  EXPECT_EQ(RandomNumberUtils::RandomFloat(123, 0.0f, 1000.0f), RandomNumberUtils::RandomFloat(123, 0.0f, 1000.0f));
  EXPECT_EQ(RandomNumberUtils::RandomInt(-77, 0, 1000000), RandomNumberUtils::RandomInt(-77, 0, 1000000));
  std::set<int32_t> seen;
  for (int32_t seed = 0; seed < 500; ++seed) {
    int32_t i = RandomNumberUtils::RandomInt(seed, -1, 2);
    ASSERT_GE(i, -1);
    ASSERT_LT(i, 2);
    seen.insert(i);
    float f = RandomNumberUtils::RandomFloat(seed, 1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  // The upper bound is exclusive, so -1, 0 and 1 are the possible values, and 500 seeds must reach
  // all three.
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
