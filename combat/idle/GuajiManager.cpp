/*
 * Opens the offline and daily reward windows and, after a login, checks whether the time away
 * earns the offline window. The check runs 500 ms later from a timer kept in delay_, while
 * GuajiModel is initialised at once.
 */
#include "combat/idle/GuajiManager.h"

#include "combat/idle/DailyWindow.h"
#include "combat/idle/GuajiModel.h"
#include "combat/idle/OfflineWindow.h"
#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/core/TimerModel.h"

namespace {
const engine::TemplatePath kOfflineTemplate("UI/Window/OfflineWindow");
const engine::TemplatePath kDailyTemplate("UI/Window/DailyWindow");
}  // namespace

void GuajiManager::Init() { LoginManager::event_loginSuccess.Add(this, &GuajiManager::LoginHandler); }

void GuajiManager::LoginHandler() {
  // Without a recorded lastTime there is no time away to measure, so no check is scheduled.
  if (GuajiModel::lastTime > 0) {
    // One pending check at a time: a second login before it ran replaces it.
    if (delay_) TimerModel::Ist().ClearDelay(delay_);
    delay_ = TimerModel::Ist().Delay(500);
    delay_->Event_Time.Add([this] {
      // Forgotten first, so that a later login does not try to cancel a timer that has already
      // fired.
      delay_.reset();
      CheckOffReward();
    });
  }
  GuajiModel::Ist().Init();
}

void GuajiManager::CheckOffReward() {
  if (GuajiModel::Ist().CountTime() >= GuajiModel::MIN_OFFLINE) OpenOfflineWindow();
}

void GuajiManager::OpenOfflineWindow() {
  ResourceManager::Ist().OpenWindow(offlineWindow, kOfflineTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}

void GuajiManager::CloseOfflineWindow() {
  // Only hides the window; the pointer stays set.
  if (offlineWindow) offlineWindow->node()->SetActive(false);
}

void GuajiManager::OpenDailyWindow() {
  ResourceManager::Ist().OpenWindow(dailyWindow, kDailyTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
