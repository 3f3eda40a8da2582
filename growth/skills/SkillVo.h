#pragma once
#include <cstdint>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One skill of a fighter: its id, level and skill row. Its power comes with the skills: until
// then a skill adds nothing to the hero's power.
class SkillVo {
 public:
  static constexpr int32_t MAX_LV = 100;

  int32_t id = 0;
  int32_t lv = 0;
  Row<Base_skill> basic;

  SkillVo(int32_t id, int32_t lv);

  // The flat power the skill adds: none yet.
  int32_t Power() const { return 0; }
  // The share of power the skill adds: none yet.
  float PowerAdd() const { return 0.0f; }
};
