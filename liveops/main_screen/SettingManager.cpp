/*
 * Opens the settings window on the window layer, passing a null layer while Main does not exist.
 */
#include "liveops/main_screen/SettingManager.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/main_screen/SettingWindow.h"

namespace {
const engine::TemplatePath kSettingTemplate("UI/Window/SettingWindow");
}  // namespace

void SettingManager::OpenSettingWindow() {
  ResourceManager::Ist().OpenWindow(settingWindow, kSettingTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
