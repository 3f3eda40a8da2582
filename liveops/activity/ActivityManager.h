#pragma once

#include "framework/core/Singleton.h"

class ActivityTaskWindow;

// The welcome activity's start-up and its window.
class ActivityManager : public BaseManager<ActivityManager> {
 public:
  ActivityTaskWindow* activityTaskWindow = nullptr;

  // Starts the welcome-activity model.
  void Init();
  // Shows the window (created on first use and kept) in front of the window layer.
  void OpenActivityTaskWindow();
  // Hides the window when it exists.
  void CloseBehaviour();
};
