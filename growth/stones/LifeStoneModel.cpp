/*
 * Builds the life stone's record and looks up its level row.
 */
#include "growth/stones/LifeStoneModel.h"

LifeStoneVo::LifeStoneVo(int32_t level) : level(level) { Config(); }

void LifeStoneVo::Config() { basic = LifeStoneModel::GetBasic(level, true); }
