#include "liveops/tasks/TaskManager.h"

#include "framework/core/LoginManager.h"

void TaskManager::Init() { LoginManager::event_loginSuccess.Add(this, &TaskManager::LoginHandler); }

void TaskManager::LoginHandler() {}
