/*
 * Weighs stats into one power number, either as a plain sum or with the rates multiplied into
 * attack and defence.
 */
#include "growth/hero/PowerUtil.h"

#include "growth/hero/FloatRound.h"

namespace {
float Rate(int32_t r) { return static_cast<float>(r) / BasePro::MF + 1.0f; }
}  // namespace

int64_t PowerUtil::Power(int32_t atk, int32_t def, int64_t mhp, int32_t res) {
  float sum = static_cast<float>(atk) * ATK + static_cast<float>(def) * DEF;
  sum = sum + static_cast<float>(mhp) * MHP;
  sum = sum + static_cast<float>(res) * RES;
  return RoundToInt64(sum);
}

// Attack 100 with hit 5000 and no other rate gives 180 × 1.5 = 270; defence 50 and life 1000 add
// 60 + 120, making 450.
int64_t PowerUtil::Power(const BasePro& bp) {
  float attack = static_cast<float>(bp.atk) * ATK;
  attack = attack * Rate(bp.hit);
  attack = attack * Rate(bp.crit);
  attack = attack * Rate(bp.hurt_add);
  float defence = static_cast<float>(bp.def) * DEF + static_cast<float>(bp.mhp) * MHP;
  defence = defence * Rate(bp.dge);
  defence = defence * Rate(bp.ten);
  defence = defence * Rate(bp.hurt_rec);
  float power = static_cast<float>(bp.hp_res) * RES + (attack + defence);
  return RoundToInt64(power);
}
