#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/fight/MonVo.h"

// A challenge's monster: one id drawn from the row's monsters, its attack, defence and life
// multiplied by the row's strength multiplier (taken through single precision, nearest, a half to
// the even neighbour). A product beyond the 32-bit range is clamped to it, so no multiplier
// overflows. Null for an empty list.
std::shared_ptr<MonVo> ScaledMon(const std::vector<int32_t>& mons, int32_t diff);
// Multiplies the monster's attack, defence and life by a single-precision rate (the product in
// float, to the nearest integer, a half to the even neighbour); products beyond the 32-bit range,
// infinite ones included, give its nearest end.
void ScaleByRate(MonVo& mon, float rate);
// The monster's power to the developer log.
void LogMonPower(const MonVo& mon);
