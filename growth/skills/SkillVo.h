#pragma once
#include <cstdint>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One skill of a fighter: its id, level, skill row and level row.
class SkillVo {
 public:
  static constexpr int32_t MAX_LV = 100;

  int32_t id = 0;
  int32_t lv = 0;
  Row<Base_skill> basic;  // the skill row of id; an empty row when the id is missing
  Row<Base_skill_up> data;  // the level row of (id, lv); an empty row when it is missing

  // SkillVo(0, 0) is the empty skill: no roll weight, no attack bonus.
  SkillVo(int32_t id, int32_t lv);

  // The flat power and the share of power the skill adds.
  // INTERIM: skill power is not built; both return 0, so a skill adds nothing to the hero's power.
  int32_t Power() const { return 0; }
  float PowerAdd() const { return 0.0f; }
};
