/*
 * Builds the defence stone's record and looks up its level row.
 */
#include "growth/stones/DefStoneModel.h"

DefStoneVo::DefStoneVo(int32_t level) : level(level) { Config(); }

void DefStoneVo::Config() { basic = DefStoneModel::GetBasic(level, true); }
