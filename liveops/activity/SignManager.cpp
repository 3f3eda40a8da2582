/*
 * Starts the sign-in model's timer step and opens the sign-in window, reporting the visit to the
 * welcome activity's tasks.
 */
#include "liveops/activity/SignManager.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/activity/SignModel.h"
#include "liveops/activity/SignWindow.h"

namespace {
const engine::TemplatePath kSignTemplate("UI/Window/SignWindow");
}  // namespace

void SignManager::Init() { SignModel::Ist().Init(); }

void SignManager::OpenSignWindow() {
  ResourceManager::Ist().OpenWindow(signWindow, kSignTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
  // The task receives the activity's day number, not a count of visits; after day 7 nothing is
  // reported.
  if (ActivityModel::wlc_activity > 0 && ActivityModel::wlc_day <= 7)
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::sign, ActivityModel::wlc_day);
}
