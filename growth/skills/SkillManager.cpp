#include "growth/skills/SkillManager.h"

#include "framework/core/LoginManager.h"

#include "growth/talents/TalentModel.h"

void SkillManager::LoginHandler() { TalentModel::Ist().Init(); }

void SkillManager::Init() { LoginManager::event_loginSuccess.Add(this, &SkillManager::LoginHandler); }
