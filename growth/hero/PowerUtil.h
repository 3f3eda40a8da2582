#pragma once
#include <cstdint>

#include "framework/data/BasePro.h"

// Combat power: the one number by which the hero, items, rebirth records and fighters are
// compared. Computed in single precision in a fixed order, then rounded (halves to even).
class PowerUtil {
 public:
  static constexpr float ATK = 1.8f;  // attack
  static constexpr float DEF = 1.2f;  // defence
  static constexpr float MHP = 0.12f;  // maximum life
  static constexpr float RES = 0.6f;  // life regeneration

  // The base power: atk × 1.8 + def × 1.2, then + mhp × 0.12, then + res × 0.6. No rate counts.
  static int64_t Power(int32_t atk, int32_t def, int64_t mhp, int32_t res);
  // The full power: attack scaled by hit, crit and hurt_add, defence and life by dge, ten and
  // hurt_rec (each as rate / 10000 + 1), plus hp_res × 0.6. No other stat counts.
  static int64_t Power(const BasePro& bp);
};
