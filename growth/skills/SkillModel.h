#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "growth/skills/SkillVo.h"

using SkillList = std::vector<std::shared_ptr<SkillVo>>;

// The skills. Only the rows and the new game's list so far; upgrades come with the skills.
class SkillModel : public Singleton<SkillModel> {
 public:
  // The skill row of the id, or a new empty row when the id is missing.
  static Row<Base_skill> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::skillDic, id, true); }

  // A new game: the hero gets every skill of the table, in table order, at level 0.
  void NewGameSkill();

 private:
  friend class Singleton<SkillModel>;
  SkillModel() = default;
};
