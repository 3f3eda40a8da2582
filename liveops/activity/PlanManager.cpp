/*
 * Opens the investment window under the main window layer, keeping its pointer in investWindow,
 * which the window clears when destroyed.
 */
#include "liveops/activity/PlanManager.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/activity/SignWindow.h"

namespace {
const engine::TemplatePath kInvestTemplate("UI/Window/InvestWindow");
}  // namespace

void PlanManager::OpenInvestWindow() {
  ResourceManager::Ist().OpenWindow(investWindow, kInvestTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
