#include "framework/ui/RandomNumberUtils.h"

#include <cfloat>
#include <cmath>

#include "engine/Random.h"

namespace {
uint64_t SeedOf(int32_t seed) { return static_cast<uint32_t>(seed); }
}  // namespace

float RandomNumberUtils::RandomFloat(int32_t seed, float min, float max) {
  auto gen = engine::Random::NewSeeded(SeedOf(seed));
  double r = gen->NextDouble() * static_cast<double>(max - min) + min;
  // A finite result beyond the float range cannot be narrowed; it is held at the range's edge.
  if (std::isfinite(r)) r = std::fmax(-static_cast<double>(FLT_MAX), std::fmin(r, static_cast<double>(FLT_MAX)));
  return static_cast<float>(r);
}

int32_t RandomNumberUtils::RandomInt(int32_t seed, int32_t min, int32_t max) {
  if (max <= min) return min;
  auto gen = engine::Random::NewSeeded(SeedOf(seed));
  return gen->Range(min, max);
}
