#pragma once
#include <cstdint>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One talent of a fighter: its id, level, talent row and level row.
class TalentVo {
 public:
  int32_t id = 0;
  int32_t lv = 0;
  Row<Base_talent> basic;  // the talent row of id; an empty row when the id is missing
  Row<Base_talent_up> data;  // the level row of (id, lv): the stats of its buff

  // TalentVo(0, 0) is the empty talent.
  TalentVo(int32_t id, int32_t lv);
};
