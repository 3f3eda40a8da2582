/*
 * Holds back the loot-box model until a login succeeds and opens the loot-box and spin-wheel
 * windows under the main window layer, each with its pointer kept here.
 */
#include "liveops/draws/BoxManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/draws/BoxModel.h"
#include "liveops/draws/LootBoxWindow.h"
#include "liveops/draws/SpinWheelWindow.h"

namespace {
const engine::TemplatePath kLootBoxTemplate("UI/Window/LootBoxWindow");
const engine::TemplatePath kSpinWheelTemplate("UI/Window/SpinWheelWindow");
}  // namespace

void BoxManager::Init() { LoginManager::event_loginSuccess.Add(this, &BoxManager::LoginHandler); }

// A repeated login is handled by BoxModel::Init, which rebuilds its row list but hooks the timer
// only once.
void BoxManager::LoginHandler() { BoxModel::Ist().Init(); }

void BoxManager::OpenLootBoxWindow() {
  ResourceManager::Ist().OpenWindow(lootBoxWindow, kLootBoxTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}

void BoxManager::OpenSpinWheelWindow() {
  ResourceManager::Ist().OpenWindow(spinWheelWindow, kSpinWheelTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
