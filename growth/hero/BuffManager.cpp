/*
 * Ties the timed boosts to the login-success event and opens the boost window on demand. Init
 * makes the subscription, and LoginHandler then initialises StatusModel when the event is raised.
 */
#include "growth/hero/BuffManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "growth/hero/BuffWindow.h"
#include "growth/hero/StatusModel.h"

namespace {
const engine::TemplatePath kBuffTemplate("UI/Window/BuffWindow");
}  // namespace

void BuffManager::LoginHandler() { StatusModel::Ist().Init(); }

void BuffManager::Init() { LoginManager::event_loginSuccess.Add(this, &BuffManager::LoginHandler); }

void BuffManager::OpenBuffWindow() {
  ResourceManager::Ist().OpenWindow(buffWindow, kBuffTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
