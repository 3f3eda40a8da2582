#include "combat/stages/MonsterManager.h"

#include "framework/core/LoginManager.h"

void MonsterManager::Init() { LoginManager::event_loginSuccess.Add(this, &MonsterManager::LoginHandler); }

void MonsterManager::LoginHandler() {}
