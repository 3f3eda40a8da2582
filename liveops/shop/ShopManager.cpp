#include "liveops/shop/ShopManager.h"

#include "framework/core/LoginManager.h"

void ShopManager::Init() { LoginManager::event_loginSuccess.Add(this, &ShopManager::LoginHandler); }

void ShopManager::LoginHandler() {}
