#include "growth/skills/SkillModel.h"

#include "growth/hero/HeroModel.h"

SkillVo::SkillVo(int32_t id, int32_t lv)
    : id(id), lv(lv), basic(SkillModel::GetBasic(id)), data(SkillModel::GetLevelBasic(id, lv)) {}

SkillList SkillModel::ArrToSkill(const std::vector<std::vector<int32_t>>& pairs) {
  SkillList skills;
  for (const auto& pair : pairs)
    if (pair.size() >= 2) skills.push_back(std::make_shared<SkillVo>(pair[0], pair[1]));
  return skills;
}

void SkillModel::NewGameSkill() {
  const auto& hero = HeroModel::Ist().data;
  if (!hero) return;
  SkillList skills;
  skills.reserve(ConfigData::skillDic.size());
  for (const auto& [id, row] : ConfigData::skillDic) skills.push_back(std::make_shared<SkillVo>(id, 0));
  hero->skills = std::move(skills);
}
