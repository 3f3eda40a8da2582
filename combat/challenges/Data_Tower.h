#pragma once
#include <array>
#include <cstdint>

#include "framework/core/Singleton.h"
#include "framework/economy/GoodsVo.h"

// The tower's strength curve and its built-in rewards.
class Data_Tower : public Singleton<Data_Tower> {
 public:
  static constexpr int64_t POWER = 5000;  // the factor of Power
  static constexpr int32_t EX_LEVEL = 10;  // unused
  static constexpr std::array<int32_t, 4> PREVIEW = {2, 15, 16, 12};  // unread

  MixList a1;  // every floor won
  MixList a2;  // one drawn on every fifth floor that is not a twentieth
  MixList ex;  // every twentieth floor

  // The strength factor of a floor, in single precision; defined for every level.
  static float Rate(int32_t level);
  // The recommended power of a floor: Rate(level - 1) x 5000, to the nearest integer.
  static int64_t Power(int32_t level);

 private:
  friend class Singleton<Data_Tower>;
  Data_Tower();
};
