#include "growth/stones/GbadgeModel.h"

#include "growth/hero/FloatRound.h"
#include "growth/hero/PowerUtil.h"

GbadgeVo::GbadgeVo(int32_t level) : level(level) { Config(); }

void GbadgeVo::Config() {
  basic = GbadgeModel::GetBasic(level, true);
  Calculate();
}

void GbadgeVo::Calculate() {
  ResetValue();
  if (level == 0 || !basic) return;
  const float pow = static_cast<float>(basic->pow);
  atk = RoundToInt32(pow * ATK / PowerUtil::ATK);
  def = RoundToInt32(pow * DEF / PowerUtil::DEF);
  mhp = RoundToInt32(pow * MHP / PowerUtil::MHP);
}
