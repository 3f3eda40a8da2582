/*
 * Runs the Init of the managers and models once, one after another; Main::Start calls it before it
 * opens the login window.
 */
#include "framework/core/Modules.h"

#include "combat/challenges/AdventureManager.h"
#include "combat/idle/GuajiManager.h"
#include "combat/stages/MonsterManager.h"
#include "framework/core/LoginManager.h"
#include "framework/core/MainManager.h"
#include "framework/data/ConfigManager.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/BuffManager.h"
#include "growth/hero/HeroManager.h"
#include "growth/skills/SkillManager.h"
#include "liveops/activity/ActivityManager.h"
#include "liveops/activity/SignManager.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/main_screen/SettingModel.h"
#include "liveops/shop/ShopManager.h"
#include "liveops/tasks/TaskManager.h"
#include "liveops/vip/VipManager.h"
#include "persistence/save/SaveDataModel.h"

void Modules::InitModules() {
  if (isInit) return;
  // Set before the calls below, so a nested InitModules returns at once instead of starting
  // everything twice.
  isInit = true;
  ConfigManager::Ist().Init();
  LoginManager::Ist().Init();
  // Subscribes to login-success, whose handlers run in subscribing order: moving this line can
  // change when the main screen opens relative to other handlers.
  MainManager::Ist().Init();
  GuajiManager::Ist().Init();
  BoxManager::Ist().Init();
  MonsterManager::Ist().Init();
  HeroManager::Ist().Init();
  ForgeManager::Ist().Init();
  SkillManager::Ist().Init();
  ShopManager::Ist().Init();
  SignManager::Ist().Init();
  TaskManager::Ist().Init();
  ActivityManager::Ist().Init();
  AdventureManager::Ist().Init();
  BuffManager::Ist().Init();
  VipManager::Ist().Init();
  SaveDataModel::Ist().Init();
  SettingModel::Ist().Init();
}
