#include "liveops/draws/BoxManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/draws/BoxModel.h"
#include "liveops/draws/LootBoxWindow.h"

namespace {
const engine::TemplatePath kLootBoxTemplate("UI/Window/LootBoxWindow");
}  // namespace

void BoxManager::Init() { LoginManager::event_loginSuccess.Add(this, &BoxManager::LoginHandler); }

void BoxManager::LoginHandler() { BoxModel::Ist().Init(); }

void BoxManager::OpenLootBoxWindow() {
  ResourceManager::Ist().OpenWindow(lootBoxWindow, kLootBoxTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
