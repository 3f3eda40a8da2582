/*
 * Opens the crafting window on the window layer, passing a null layer when Main does not exist
 * yet.
 */
#include "growth/forge/CraftManager.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "growth/forge/CraftWindow.h"

namespace {
const engine::TemplatePath kCraftTemplate("UI/Window/CraftWindow");
}  // namespace

void CraftManager::OpenCraftWindow() {
  ResourceManager::Ist().OpenWindow(craftWindow, kCraftTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
