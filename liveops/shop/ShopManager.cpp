/*
 * Starts the shop model's refresh timer once login succeeds, and opens the shop window on request.
 */
#include "liveops/shop/ShopManager.h"

#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/shop/ShopModel.h"
#include "liveops/shop/ShopWindow.h"

namespace {
const engine::TemplatePath kShopTemplate("UI/Window/ShopWindow");
}  // namespace

void ShopManager::Init() { LoginManager::event_loginSuccess.Add(this, &ShopManager::LoginHandler); }

void ShopManager::LoginHandler() { ShopModel::Ist().Init(); }

void ShopManager::OpenShopWindow() {
  if (!ResourceManager::Ist().OpenWindow(shopWindow, kShopTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr))
    return;
  // Reached only when the window opened, so a failed open leaves the red dot lit.
  ShopModel::Ist().CancelRed();
}
