/*
 * Puts off the start of the boss and drop models until a login succeeds, bosses first.
 */
#include "combat/stages/MonsterManager.h"

#include "combat/challenges/BossModel.h"
#include "combat/drops/DropModel.h"
#include "framework/core/LoginManager.h"

void MonsterManager::Init() { LoginManager::event_loginSuccess.Add(this, &MonsterManager::LoginHandler); }

void MonsterManager::LoginHandler() {
  BossModel::Ist().Init();
  DropModel::Ist().Init();
}
