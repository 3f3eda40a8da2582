/*
 * Starts the welcome-activity model and opens or hides its single task window, keeping the pointer
 * between calls.
 */
#include "liveops/activity/ActivityManager.h"

#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/activity/ActivityTaskWindow.h"

namespace {
const engine::TemplatePath kActivityTaskWindowTemplate("UI/Window/ActivityTaskWindow");
}  // namespace

void ActivityManager::Init() { ActivityModel::Ist().Init(); }

void ActivityManager::OpenActivityTaskWindow() {
  ResourceManager::Ist().OpenWindow(activityTaskWindow, kActivityTaskWindowTemplate,
                                    Main::Ist() ? Main::Ist()->winLayer : nullptr);
}

void ActivityManager::CloseBehaviour() {
  // The window clears this pointer in its own OnDestroy, so a set pointer means it still exists.
  if (activityTaskWindow) activityTaskWindow->node()->SetActive(false);
}
