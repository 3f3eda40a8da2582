/*
 * Draws integers from a range, either by stepping through a replay list of fractions or from the
 * engine's generator.
 */
#include "combat/fight/RandomList.h"

#include "engine/Random.h"
#include "growth/hero/FloatRound.h"

int32_t RandomList::ListRange(int32_t min, int32_t max) {
  if (!randList || randList->empty()) return min;
  if (index < 0 || static_cast<size_t>(index) >= randList->size()) index = 0;
  const float v = (*randList)[static_cast<size_t>(index)];
  index = static_cast<size_t>(index) + 1 >= randList->size() ? 0 : index + 1;
  // The difference is formed in 64 bits, since max − min can exceed 32.
  const float span = static_cast<float>(int64_t{max} - min);
  const int32_t r = RoundToInt32(static_cast<float>(min) + v * span);
  // A fraction of 1.0 lands on max itself: in [0, 10) it gives 10, returned as 9.
  if (r >= max) return max > min ? max - 1 : min;
  if (r < min) return min;
  return r;
}

int32_t RandomList::LocalRange(int32_t min, int32_t max) { return engine::Random::Range(min, max); }
