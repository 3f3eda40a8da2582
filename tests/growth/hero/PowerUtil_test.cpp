/*
 * Pins the arithmetic behind hero power: colour multipliers, rounding from float to integer, and
 * the weighted sum that PowerUtil builds from a stat block. The power tests lean on the rounding
 * rules tested before them, because a power is worked out in single precision and then goes
 * through the same half-to-even, clamping conversion. Many inputs are picked to land exactly on a
 * half or at a limit, so a change of float width or rounding mode shows up as a wrong integer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/data/BasePro.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/PowerUtil.h"
#include "growth/hero/QualityModel.h"

namespace {
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// The stat block of a new level-1 hero with no other source.
BasePro NewHero() {
  BasePro b;
  b.atk = 12;
  b.def = 6;
  b.mhp = 220;
  b.hp_res = 10;
  b.dge = 307;
  b.hit = 7;
  b.crit = 307;
  b.ten = 7;
  return b;
}
}  // namespace

// Colours 0 to 5 have a listed rate; a number outside that range, even at the 32-bit limits, falls
// back to 1.0.
TEST(QualityModel, ColorRates) {
  const struct {
    int32_t color;
    float rate;
  } cases[] = {{0, 1.0f}, {1, 1.25f}, {2, 1.56f}, {3, 1.95f},     {4, 2.93f},    {5, 8.79f},
               {6, 1.0f}, {7, 1.0f},  {-1, 1.0f}, {kMax32, 1.0f}, {kMin32, 1.0f}};
  for (auto& c : cases) EXPECT_EQ(QualityModel::ColorRate(c.color), c.rate) << c.color;
  EXPECT_EQ(QualityModel::ColorRate(COLOR_TYPE::red), 8.79f);
  EXPECT_EQ(QualityModel::ColorRate(COLOR_TYPE::pink), 1.0f);
  EXPECT_EQ(QualityModel::Ist().ColorRate(COLOR_TYPE::orange), 2.93f);
}

// The multipliers of equipment: (star rate / 10000 + 1) × colour rate, applied to row stats.
TEST(QualityModel, StarMultiplierAtRedRoundsItsTieToEven) {
  // 1.05 × 8.79 = 9.2295, so a row stat of 1000 becomes 9229.5, and its even neighbour is 9230.
  float m = (500 / BasePro::MF + 1.0f) * QualityModel::ColorRate(5);
  EXPECT_NEAR(m, 9.2295f, 1e-6f);
  EXPECT_EQ(m * 1000.0f, 9229.5f);
  EXPECT_EQ(RoundToInt64(m * static_cast<float>(int64_t{1000})), 9230);
  float orange = (0 / BasePro::MF + 1.0f) * QualityModel::ColorRate(4);
  EXPECT_EQ(RoundToInt32(orange * 50.0f), 146);  // 146.5
  EXPECT_EQ(RoundToInt32(orange * 100.0f), 293);
}

TEST(FloatRound, HalvesGoToTheEvenNeighbourAndOutOfRangeIsClamped) {
  EXPECT_EQ(RoundToInt32(2.5f), 2);
  EXPECT_EQ(RoundToInt32(3.5f), 4);
  EXPECT_EQ(RoundToInt32(-2.5f), -2);
  EXPECT_EQ(RoundToInt32(61.2f), 61);
  EXPECT_EQ(RoundToInt32(-0.4f), 0);
  EXPECT_EQ(RoundToInt64(2.5f), 2);
  EXPECT_EQ(RoundToInt64(-3.5f), -4);

  EXPECT_EQ(RoundToInt32(2147483520.0f), 2147483520);  // the largest float below 2^31
  // 2^31 - 1 is not a float and would itself become 2^31, so this value is already out of range.
  // Casting it directly would be undefined behaviour; the clamp has to come before the cast.
  EXPECT_EQ(RoundToInt32(2147483648.0f), kMax32);
  EXPECT_EQ(RoundToInt32(-2147483648.0f), kMin32);
  EXPECT_EQ(RoundToInt32(-3e9f), kMin32);
  EXPECT_EQ(RoundToInt64(9223372036854775808.0f), kMax64);
  EXPECT_EQ(RoundToInt64(-9223372036854775808.0f), kMin64);
  EXPECT_EQ(RoundToInt64(1e30f), kMax64);
  EXPECT_EQ(RoundToInt64(std::numeric_limits<float>::infinity()), kMax64);
  EXPECT_EQ(RoundToInt64(-std::numeric_limits<float>::infinity()), kMin64);
  // NaN compares false with both limits, so range checks alone would let it through to the cast;
  // it needs a case of its own.
  EXPECT_EQ(RoundToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(RoundToInt64(std::numeric_limits<float>::quiet_NaN()), 0);
}

// Base power is 12 × 1.8 + 6 × 1.2 + 220 × 0.12 + 10 × 0.6 = 61.2. Full power raises the attack
// part by hit and crit and the defence and life part by dge and ten, about 3.14 percent each, and
// leaves regeneration alone: 22.28 + 34.66 + 6 = 62.93.
TEST(PowerUtil, NewHeroHasBasePower61AndFullPower63) {
  BasePro b = NewHero();
  EXPECT_EQ(PowerUtil::Power(b.atk, b.def, b.mhp, b.hp_res), 61);  // 61.2
  EXPECT_EQ(PowerUtil::Power(b), 63);  // about 62.93
  BasePro zero;
  EXPECT_EQ(PowerUtil::Power(0, 0, 0, 0), 0);
  EXPECT_EQ(PowerUtil::Power(zero), 0);
}

// Between 2^22 and 2^23 neighbouring floats are 0.5 apart, so 4320010.8 and 4320001.8 are both
// held as a half. In double precision the first would round to 4320011.
TEST(PowerUtil, ExactHalvesRoundToEven) {
  // Attack × 1.8 lands on x.5 in single precision for these attacks.
  EXPECT_EQ(PowerUtil::Power(2400006, 0, 0, 0), 4320010);  // 4320010.5
  EXPECT_EQ(PowerUtil::Power(2400001, 0, 0, 0), 4320002);  // 4320001.5
  BasePro b;
  b.atk = 2400006;
  EXPECT_EQ(PowerUtil::Power(b), 4320010);
  // 5 × 1.8 is exactly 9 in single precision; a rate of 5000 makes it 13.5, of -5000 4.5.
  b.atk = 5;
  b.hit = 5000;
  EXPECT_EQ(PowerUtil::Power(b), 14);
  b.hit = -5000;
  EXPECT_EQ(PowerUtil::Power(b), 4);
}

TEST(PowerUtil, EachRateScalesItsOwnTerm) {
  // Attack term 9 (atk 5), defence term 9 (def 5 gives 6, mhp 25 gives 3), regeneration 3.
  struct Case {
    const char* what;
    // A pointer to member lets one table name the stat to change; null leaves the block as it is
    // for the base case of 21.
    int32_t BasePro::*field;
    int32_t value;
    int64_t power;
  };
  const Case cases[] = {
      {"none", nullptr, 0, 21},
      {"hit", &BasePro::hit, 5000, 26},  // 13.5 + 9 + 3 = 25.5
      {"crit", &BasePro::crit, 2500, 23},  // 11.25 + 9 + 3
      {"hurt_add", &BasePro::hurt_add, -5000, 16},  // 4.5 + 9 + 3 = 16.5
      {"dge", &BasePro::dge, 5000, 26},  // 9 + 13.5 + 3
      {"ten", &BasePro::ten, -7500, 14},  // 9 + 2.25 + 3
      {"hurt_rec", &BasePro::hurt_rec, 10000, 30},
      // Stats that do not count.
      {"crit_atk", &BasePro::crit_atk, 5000, 21},
      {"crit_def", &BasePro::crit_def, 5000, 21},
      {"atk_per", &BasePro::atk_per, 5000, 21},
      {"def_per", &BasePro::def_per, 5000, 21},
      {"hp_per", &BasePro::hp_per, 5000, 21},
      {"hurt_boss", &BasePro::hurt_boss, 5000, 21},
      {"dizzy", &BasePro::dizzy, 5000, 21},
      {"im_dizzy", &BasePro::im_dizzy, 5000, 21},
      {"poison", &BasePro::poison, 5000, 21},
  };
  for (const Case& c : cases) {
    BasePro b;
    b.atk = 5;
    b.def = 5;
    b.mhp = 25;
    b.hp_res = 5;
    // Set in every case yet absent from the expected sums, which shows that this stat does not
    // count either.
    b.cut_hp = 1000;
    if (c.field) b.*c.field = c.value;
    EXPECT_EQ(PowerUtil::Power(b), c.power) << c.what;
  }
}

TEST(PowerUtil, BasePowerIgnoresEveryRate) {
  BasePro b = NewHero();
  b.hit = 10000;
  b.hurt_add = 10000;
  b.dge = 10000;
  EXPECT_EQ(PowerUtil::Power(b.atk, b.def, b.mhp, b.hp_res), 61);
  EXPECT_EQ(PowerUtil::Power(0, 0, 0, 5), 3);
}

TEST(PowerUtil, LifeIsConvertedToSinglePrecisionFirst) {
  // 2^24 + 1 is not a float: it loses its low digit before the weight applies.
  EXPECT_EQ(PowerUtil::Power(0, 0, 16777217, 0), PowerUtil::Power(0, 0, 16777216, 0));
  BasePro a, b;
  a.mhp = 16777217;
  b.mhp = 16777216;
  EXPECT_EQ(PowerUtil::Power(a), PowerUtil::Power(b));
  EXPECT_EQ(PowerUtil::Power(0, 0, kMax64, 0), RoundToInt64(static_cast<float>(kMax64) * 0.12f));
}

// Each rate alone is a factor of about 214749 on an attack term of 3.9e9. Added together the three
// would reach only about 2.5e15, so the limit of 9.2e18 is passed because factors multiply.
TEST(PowerUtil, PowersBeyondTheRangeAreClamped) {
  BasePro b;
  b.atk = kMax32;
  b.hit = kMax32;
  b.crit = kMax32;
  b.hurt_add = kMax32;
  EXPECT_EQ(PowerUtil::Power(b), kMax64);
  b.atk = kMin32;
  EXPECT_EQ(PowerUtil::Power(b), kMin64);
  // Without rates the largest stats stay near 1.1e18, inside the range; a sum that wrapped could
  // turn negative.
  EXPECT_GT(PowerUtil::Power(kMax32, kMax32, kMax64, kMax32), 0);
}
