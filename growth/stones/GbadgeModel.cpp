/*
 * Derives the gold badge's stats from its row's power and sells its levels for gold. Each change
 * of level runs through Config, which keeps row and stats in step, and the event follows last.
 */
#include "growth/stones/GbadgeModel.h"

#include "framework/economy/GameModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/PowerUtil.h"

GbadgeVo::GbadgeVo(int32_t level) : level(level) { Config(); }

void GbadgeVo::Config() {
  basic = GbadgeModel::GetBasic(level, true);
  Calculate();
}

void GbadgeVo::Calculate() {
  // Cleared first, because the return below would otherwise keep the stats of an earlier level.
  ResetValue();
  if (level == 0 || !basic) return;
  const float pow = static_cast<float>(basic->pow);
  // With a pow of 1000, attack's share is 300, which is divided by PowerUtil::ATK and then
  // rounded.
  atk = RoundToInt32(pow * ATK / PowerUtil::ATK);
  def = RoundToInt32(pow * DEF / PowerUtil::DEF);
  mhp = RoundToInt32(pow * MHP / PowerUtil::MHP);
}

int32_t GbadgeVo::Check_Up() const {
  // The step is priced by the current row: without a real one (an empty stand-in) it would be free.
  if (!GbadgeModel::GetBasic(level + 1, false) || !basic || !GbadgeModel::GetBasic(level, false)) return 1;
  if (basic->exp < 0 || GameModel::Ist().gold < basic->exp) return 2;
  return 0;
}

bool GbadgeVo::UpLevel() {
  if (other || Check_Up() != 0) return false;
  // Paid before the level moves, while basic is still the row of the level being left, which holds
  // the price.
  if (!GameModel::Ist().CostGold(basic->exp)) return false;
  ++level;
  Config();
  GbadgeModel::Ist().Update_Data(stones::Self(this));
  return true;
}
