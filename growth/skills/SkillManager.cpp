/*
 * Hooks the talent start to login and opens the two training windows through ResourceManager. Init
 * has to run before the login-success event is raised, or that login does not start the talents.
 */
#include "growth/skills/SkillManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "growth/skills/SkillWindow.h"
#include "growth/talents/TalentModel.h"
#include "growth/talents/TalentWindow.h"

namespace {
const engine::TemplatePath kSkillWindowTemplate("UI/Window/SkillWindow");
const engine::TemplatePath kTalentWindowTemplate("UI/Window/TalentWindow");
}  // namespace

void SkillManager::LoginHandler() { TalentModel::Ist().Init(); }

void SkillManager::Init() { LoginManager::event_loginSuccess.Add(this, &SkillManager::LoginHandler); }

void SkillManager::OpenSkillWindow() {
  // Without a Main the layer is passed as null instead of being read through a null pointer.
  ResourceManager::Ist().OpenWindow(skillWindow, kSkillWindowTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}

void SkillManager::OpenTalentWindow() {
  ResourceManager::Ist().OpenWindow(talentWindow, kTalentWindowTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
