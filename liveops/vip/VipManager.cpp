#include "liveops/vip/VipManager.h"

#include "framework/core/LoginManager.h"

void VipManager::Init() { LoginManager::event_loginSuccess.Add(this, &VipManager::LoginHandler); }

void VipManager::LoginHandler() {}
