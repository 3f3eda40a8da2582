#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/skills/SkillVo.h"

using SkillList = std::vector<std::shared_ptr<SkillVo>>;

// The skills: the rows, the new game's list and the lists of monsters' skills.
// INTERIM: skill upgrades are not built; a skill keeps the level the new game or the save gives it.
class SkillModel : public Singleton<SkillModel> {
 public:
  // The skill row of the id, or a new empty row when the id is missing.
  static Row<Base_skill> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::skillDic, id, true); }
  // The level row of (id, lv), or a new empty row when it is missing.
  static Row<Base_skill_up> GetLevelBasic(int32_t id, int32_t lv) {
    return ConfigData::GetBasic(ConfigData::skill_upDic, PairKey{id, lv}, true);
  }
  // A new skill list from [id, level] pairs, in order; pairs of fewer than two values are
  // skipped.
  static SkillList ArrToSkill(const std::vector<std::vector<int32_t>>& pairs);

  // A new game: the hero gets every skill of the table, in table order, at level 0.
  void NewGameSkill();

 private:
  friend class Singleton<SkillModel>;
  SkillModel() = default;
};
