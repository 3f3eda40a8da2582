#include "growth/skills/SkillManager.h"

#include "growth/talents/TalentModel.h"

void SkillManager::LoginHandler() { TalentModel::Ist().Init(); }
