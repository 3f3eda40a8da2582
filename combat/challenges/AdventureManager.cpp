#include "combat/challenges/AdventureManager.h"

#include "framework/core/LoginManager.h"

void AdventureManager::Init() { LoginManager::event_loginSuccess.Add(this, &AdventureManager::LoginHandler); }

void AdventureManager::LoginHandler() {}
