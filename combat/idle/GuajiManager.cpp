#include "combat/idle/GuajiManager.h"

#include "framework/core/LoginManager.h"

void GuajiManager::Init() { LoginManager::event_loginSuccess.Add(this, &GuajiManager::LoginHandler); }

void GuajiManager::LoginHandler() {}
