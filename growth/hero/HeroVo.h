#pragma once
#include <cstdint>

#include "framework/data/BasePro.h"

// The hero's record. Only experience so far; levels, stats and power come with the hero.
class HeroVo : public BasePro {
 public:
  int64_t exp = 0;

  // Experience from goods and the idle tick: adds the amount (a negative amount adds nothing,
  // the total stops at the 64-bit limit) and raises event_AddExp of HeroModel.
  void AddExp(int64_t amount);
};
