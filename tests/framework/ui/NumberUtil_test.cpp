/*
 * Checks the short texts made from large numbers: Wan rounds, while HpStr and KMG truncate. It
 * also covers Chinese numerals for small numbers and grouping by thousands. The tables put values
 * on both sides of each change of unit because the steps are strict: the round number itself keeps
 * the smaller unit and the next value switches.
 */
#include "framework/ui/NumberUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Case {
  int64_t value;
  const char* text;
};

// One decimal is kept and dropped when it is zero: 14999 is 1.4999 units and reads 1.5, while
// 10049 reads 1.
TEST(NumberUtil, WanAcrossItsBoundaries) {
  const Case cases[] = {
      {0, "0"},
      {-5, "-5"},
      {-200000, "-200000"},  // negative amounts stay plain
      {9999, "9999"},
      {10000, "10000"},
      {10001, "1万"},
      {15000, "1.5万"},
      {20000, "2万"},
      {10049, "1万"},
      {10500, "1.1万"},  // 1.05f is 1.0499999..., its 7-digit form 1.050000 rounds up
      {11500, "1.2万"},  // likewise 1.15f
      {12500, "1.3万"},  // an exact half goes away from zero, not to the even neighbour
      {14999, "1.5万"},
      {99995000, "9999.5万"},
      {99999500, "10000万"},  // 9999.95 rounds up but stays in 万 up to 10^8
      {99999999, "10000万"},
      {100000000, "10000万"},
      {100000001, "1亿"},
      {123456789, "1.2亿"},
      {150000000, "1.5亿"},
      {995000000, "10亿"},  // 9.95f is 9.9499998..., shown as 10
      {1000000000000, "10000亿"},
      {std::numeric_limits<int64_t>::max(), "92233720000亿"},  // seven significant digits
  };
  for (const Case& c : cases) EXPECT_EQ(NumberUtil::Wan(c.value), c.text) << c.value;
}

// The divisor is 10^4 above 10^6, 10^6 above 10^8 and 10^8 above 10^9. Truncation shows at
// 1999999, which gives 199 and not 200.
TEST(NumberUtil, HpStrTruncatesAcrossItsBoundaries) {
  const Case cases[] = {
      {-5, "-5"},
      {0, "0"},
      {1000000, "1000000"},
      {1000001, "100万"},
      {1500000, "150万"},
      {1999999, "199万"},
      {100000000, "10000万"},
      {100000001, "100百万"},
      {250000000, "250百万"},
      {1000000000, "1000百万"},
      {1000000001, "10亿"},
      {3200000000, "32亿"},
      {std::numeric_limits<int64_t>::max(), "92233720368亿"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberUtil::HpStr(c.value), c.text) << c.value;
}

// K starts above 10,000 rather than above 1,000, so a shortened number has at least two digits:
// 10001 / 1000 gives 10.
TEST(NumberUtil, KmgTruncatesFromTheStepAboveEachPower) {
  const Case cases[] = {
      {-1, "-1"},
      {10000, "10000"},
      {10001, "10K"},
      {19999, "19K"},
      {10000000, "10000K"},
      {10000001, "10M"},
      {10000000000, "10000M"},
      {10000000001, "10G"},
      {std::numeric_limits<int64_t>::max(), "9223372036G"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberUtil::KMG(c.value), c.text) << c.value;
}

TEST(NumberUtil, CnNumberNamesOneToTwentyOnly) {
  EXPECT_EQ(NumberUtil::CnNumber(1), "一");
  EXPECT_EQ(NumberUtil::CnNumber(9), "九");
  EXPECT_EQ(NumberUtil::CnNumber(10), "十");
  EXPECT_EQ(NumberUtil::CnNumber(11), "十一");
  EXPECT_EQ(NumberUtil::CnNumber(19), "十九");
  EXPECT_EQ(NumberUtil::CnNumber(20), "二十");
  // Outside 1 to 20 the result is the plain decimal number.
  EXPECT_EQ(NumberUtil::CnNumber(0), "0");
  EXPECT_EQ(NumberUtil::CnNumber(21), "21");
  EXPECT_EQ(NumberUtil::CnNumber(-3), "-3");
}

// The row for -999 makes sure that the sign isn't counted as a digit, which would put a comma
// behind it. The int64 minimum has no positive counterpart, so it can't be negated in its own
// type.
TEST(NumberUtil, ThousandsSeparatesWithCommasAndShowsZeroAsEmpty) {
  const Case cases[] = {
      {0, ""},
      {7, "7"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberUtil::Thousands(c.value), c.text) << c.value;
}

}  // namespace
