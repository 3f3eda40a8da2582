/*
 * Runs the task window's three tabs and starts the task model at login. The manager keeps the
 * window pointer, which the window clears when it is destroyed; closing only hides it.
 */
#include "liveops/tasks/TaskManager.h"

#include <string>

#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "liveops/tasks/TaskModel.h"

REGISTER_COMPONENT(TaskWindow);

namespace {
const engine::TemplatePath kTaskWindowTemplate("UI/Window/TaskWindow");
// One index ties a view to its tab, so both name arrays must keep the same order; index 1 is the
// daily view.
constexpr const char* kViewNames[TaskWindow::kTabs] = {"achievementList", "dailyView", "consumeList"};
constexpr const char* kTabNames[TaskWindow::kTabs] = {"achievementTab", "dailyTab", "consumeTab"};
}  // namespace

void TaskWindow::Bind(engine::Binder& b) {
  for (int i = 0; i < kTabs; ++i) {
    b.Bind(kViewNames[i], views[i]);
    b.Bind(kTabNames[i], tabs[i]);
  }
  b.Bind("closeBtn", closeBtn);
}

void TaskWindow::Awake() {
  // The index is captured by value, as the loop variable is gone by the time of a click.
  for (int i = 0; i < kTabs; ++i) tabs[i]->onClick.AddListener([this, i] { Select(i); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

// Every showing starts on the daily tab, whichever was open before.
void TaskWindow::OnEnable() { Select(1); }

void TaskWindow::OnDestroy() {
  if (TaskManager::Exists() && TaskManager::Ist().taskWindow == this) TaskManager::Ist().taskWindow = nullptr;
}

void TaskWindow::Select(int index) {
  // Exactly one view stays active for an index from 0 to 2; any other index would hide them all.
  for (int i = 0; i < kTabs; ++i) views[i]->SetActive(i == index);
}

void TaskManager::Init() { LoginManager::event_loginSuccess.Add(this, &TaskManager::LoginHandler); }

void TaskManager::LoginHandler() { TaskModel::Ist().Init(); }

void TaskManager::OpenTaskWindow() {
  ResourceManager::Ist().OpenWindow(taskWindow, kTaskWindowTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}
