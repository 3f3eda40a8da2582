#pragma once
#include <cstdint>
#include <string>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// One skill of a fighter: its id, level, skill row and the rows of its level and the next.
class SkillVo {
 public:
  static constexpr int32_t MAX_LV = 100;

  int32_t id = 0;
  int32_t lv = 0;
  Row<Base_skill> basic;  // the skill row of id; an empty row when the id is missing
  Row<Base_skill_up> data;  // the level row of (id, lv); an empty row when it is missing
  Row<Base_skill_up> next;  // the level row of (id, lv + 1); none when the table has no such row

  // SkillVo(0, 0) is the empty skill: no roll weight, no attack bonus.
  SkillVo(int32_t id, int32_t lv);

  // Looks up data and next for the current level.
  void Config();
  // Whether an upgrade is allowed now: a next level, the price at hand, the hero level high
  // enough for the skill and for the next level, and below MAX_LV.
  bool CheckUpLv() const;
  // The gold part of the price of the next level.
  int32_t UpPrice() const;
  // The description: the trigger chance and the damage, in percent.
  std::string Describe() const;
  // The flat power: the level row's a times the row's ap / 10000, the product in 32 bits.
  int32_t Power() const;
  // The share of power the skill adds, whatever its level.
  float PowerAdd() const;
};
