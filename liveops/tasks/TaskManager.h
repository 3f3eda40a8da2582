#pragma once

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/core/Singleton.h"

// The task window: the achievement, daily and consumption lists on tabs, the daily
// completion reward and a close button. Shown, it starts on the daily tab.
class TaskWindow : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int kTabs = 3;
  engine::Node* views[kTabs] = {};  // achievement, daily, consumption
  engine::Button* tabs[kTabs] = {};
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  // Shows the view of the tab index (0 to 2); each other view is hidden.
  void Select(int index);
};

// Starts the task hub at every login and opens the task window.
class TaskManager : public BaseManager<TaskManager> {
 public:
  TaskWindow* taskWindow = nullptr;

  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
  // Shows the window (created on first use and kept) in front of the window layer.
  void OpenTaskWindow();
};
