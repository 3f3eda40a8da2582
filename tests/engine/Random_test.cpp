// The game's generator against the standard library's: the same seed gives the same numbers
// and the same integer draws, so seeded battles and pinned replays keep their values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>

#include "engine/Random.h"

namespace {

TEST(RandomTest, Mt64MatchesTheStandardGeneratorAcrossSeveralTwists) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{5489}, uint64_t{20240601}, ~uint64_t{0}}) {
    engine::Mt64 ours(seed);
    std::mt19937_64 theirs(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours(), theirs()) << "seed " << seed << " number " << i;
  }
}

TEST(RandomTest, DrawsMatchTheStandardDistribution) {
  struct Case {
    int32_t lo, hi;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // Small and large ranges, negative bounds, and sizes far from a power of two, whose draws are
  // sometimes rejected and drawn again.
  for (Case c : {Case{0, 1}, Case{0, 2}, Case{0, 3}, Case{0, 10000}, Case{-5, 7}, Case{kMin, kMax}, Case{kMin, 0},
                 Case{0, kMax}, Case{-1, kMax}, Case{0, (1 << 30) + 1}}) {
    engine::MersenneRandom ours(7);
    std::mt19937_64 gen(7);
    std::uniform_int_distribution<int64_t> d(c.lo, int64_t{c.hi} - 1);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.Draw(c.lo, c.hi), d(gen)) << c.lo << ".." << c.hi << " draw " << i;
  }
  engine::MersenneRandom empty(7);
  EXPECT_EQ(empty.Draw(4, 4), 4);
  EXPECT_EQ(empty.Draw(4, -4), 4);
  EXPECT_EQ(empty.Draw(0, 2), std::uniform_int_distribution<int64_t>(0, 1)(*std::make_unique<std::mt19937_64>(7)))
      << "an empty range draws nothing";
}

TEST(RandomTest, FractionsMatchTheStandardGenerator) {
  engine::MersenneRandom ours(11);
  std::mt19937_64 gen(11);
  for (int i = 0; i < 100; ++i) {
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    ASSERT_EQ(ours.RangeF(-2.0f, 3.0f), -2.0f + 5.0f * (static_cast<float>(d(gen)) / static_cast<float>(kSteps)));
    ASSERT_EQ(ours.NextDouble(), static_cast<double>(gen() >> 11) * 0x1.0p-53);
  }
}

}  // namespace
