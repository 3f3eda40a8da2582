#pragma once
#include <cstdint>

// Draws from a new generator started from the seed (engine::Random::NewSeeded), one per call.
class RandomNumberUtils {
 public:
  // The generator's next double in [0, 1) × (max − min) + min.
  static float RandomFloat(int32_t seed, float min, float max);
  // The generator's next integer in [min, max); min when max ≤ min.
  static int32_t RandomInt(int32_t seed, int32_t min, int32_t max);
};
