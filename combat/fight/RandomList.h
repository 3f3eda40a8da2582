#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Random.h"

// The integer random source of the team battle and the tower: the engine's generator, or a
// replay list of fractions when one is given.
class RandomList {
 public:
  static constexpr std::array<float, 11> defaultList = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f,
                                                        0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
  std::optional<std::vector<float>> randList;  // the replay list; none by default
  int32_t index = 0;  // next position in the replay list

  RandomList() = default;
  explicit RandomList(std::optional<std::vector<float>> list) : randList(std::move(list)) {}

  // From a non-empty replay list ListRange, otherwise the engine's uniform integer in [min, max).
  int32_t Range(int32_t min, int32_t max) {
    if (randList && !randList->empty()) return ListRange(min, max);
    return engine::Random::Range(min, max);
  }
  // The next replay value v (the index wraps at the list's end): min + v × (max − min) to the
  // nearest integer (halves to even), brought into [min, max − 1].
  int32_t ListRange(int32_t min, int32_t max);
  // Always the engine's uniform integer in [min, max).
  int32_t LocalRange(int32_t min, int32_t max);
};
