/*
 * Builds and strengthens challenge monsters. ScaledMon draws an id at random and multiplies three
 * attributes by a whole number, while ScaleByRate changes an existing monster in place by a float
 * rate. Both round through the same helper.
 */
#include "combat/challenges/ScaledMon.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/PowerUtil.h"

namespace {
int32_t Scale(int64_t value, int32_t diff) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // |value| and |diff| stay below 2^32 and 2^31, so the 64-bit product cannot overflow.
  const int64_t v = std::clamp(value, lo, hi) * static_cast<int64_t>(diff);
  // Single precision holds whole numbers exactly only up to 16777216, so larger results can shift
  // slightly: 16777217 becomes 16777216.
  return RoundToInt32(static_cast<float>(std::clamp(v, lo, hi)));
}
}  // namespace

std::shared_ptr<MonVo> ScaledMon(const std::vector<int32_t>& mons, int32_t diff) {
  if (mons.empty()) return nullptr;
  // The upper bound is exclusive, so every id in the list can be drawn and the index stays inside
  // it.
  const int32_t r = engine::Random::Range(0, static_cast<int32_t>(std::min<size_t>(mons.size(), INT32_MAX)));
  auto mon = std::make_shared<MonVo>(mons[static_cast<size_t>(r)]);
  mon->atk = Scale(mon->atk, diff);
  mon->def = Scale(mon->def, diff);
  mon->mhp = Scale(mon->mhp, diff);
  return mon;
}

void ScaleByRate(MonVo& mon, float rate) {
  mon.atk = RoundToInt32(rate * static_cast<float>(mon.atk));
  mon.def = RoundToInt32(rate * static_cast<float>(mon.def));
  mon.mhp = RoundToInt32(rate * static_cast<float>(mon.mhp));
}

void LogMonPower(const MonVo& mon) { engine::Log::Debug("战力" + std::to_string(PowerUtil::Power(mon))); }
