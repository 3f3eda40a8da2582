#include "growth/hero/BuffManager.h"

#include "framework/core/LoginManager.h"

#include "growth/hero/StatusModel.h"

void BuffManager::LoginHandler() { StatusModel::Ist().Init(); }

void BuffManager::Init() { LoginManager::event_loginSuccess.Add(this, &BuffManager::LoginHandler); }
