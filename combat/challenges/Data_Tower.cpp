#include "combat/challenges/Data_Tower.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "growth/hero/FloatRound.h"

namespace {
// The single-precision power: the double-precision result taken to the nearest float (beyond the
// float range, infinity).
float Pow(float base, float exponent) {
  const double d = std::pow(static_cast<double>(base), static_cast<double>(exponent));
  return d > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity() : static_cast<float>(d);
}

// One band of the curve: base ^ (level - from) x scale.
float Band(float base, int32_t level, int32_t from, float scale) {
  return Pow(base, static_cast<float>(int64_t{level} - from)) * scale;
}

std::shared_ptr<MixVo> Goods(int32_t id, int32_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}
}  // namespace

Data_Tower::Data_Tower()
    : a1{Goods(2, 1000000)},
      a2{Goods(13, 1), Goods(101, 2), Goods(22, 5), Goods(23, 1), Goods(19, 1), Goods(17, 2),
         Goods(20, 1), Goods(901, 1), Goods(81, 1), Goods(82, 1), Goods(83, 1), Goods(84, 1)},
      ex{Goods(301, 1)} {}

float Data_Tower::Rate(int32_t level) {
  // The bands from 100 on are measured back from their upper end.
  if (level <= 19) return Pow(1.3f, static_cast<float>(level));
  if (level <= 39) return Band(1.1f, level, 20, 190.0495f);
  if (level <= 59) return Band(1.05f, level, 40, 1278.5586f);
  if (level <= 79) return Band(1.03f, level, 60, 3392.3936f);
  if (level <= 99) return Band(1.02f, level, 80, 6127.0366f);
  if (level <= 149) return Band(1.008f, level, 150, 14973.463f);
  if (level <= 199) return Band(1.006f, level, 200, 22302.277f);
  if (level <= 499) return Band(1.006f, level, 500, 134198.88f);
  return Pow(1.3f, static_cast<float>(level));
}

int64_t Data_Tower::Power(int32_t level) {
  const int32_t below = level == INT32_MIN ? level : level - 1;
  return RoundToInt64(Rate(below) * static_cast<float>(POWER));
}
