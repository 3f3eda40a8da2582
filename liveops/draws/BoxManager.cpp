#include "liveops/draws/BoxManager.h"

#include "framework/core/LoginManager.h"

void BoxManager::Init() { LoginManager::event_loginSuccess.Add(this, &BoxManager::LoginHandler); }

void BoxManager::LoginHandler() {}
