#include "combat/challenges/AdventureManager.h"

#include "combat/challenges/DungeonModel.h"
#include "combat/stages/MapModel.h"
#include "framework/core/LoginManager.h"

void AdventureManager::Init() { LoginManager::event_loginSuccess.Add(this, &AdventureManager::LoginHandler); }

void AdventureManager::LoginHandler() {
  MapModel::Ist().Init();
  DungeonModel::Ist().Init();
}
