#pragma once

#include "framework/core/Singleton.h"

// The welcome-activity windows.
// INTERIM: the welcome activity is not built; Init starts nothing and its window opens nothing.
class ActivityManager : public BaseManager<ActivityManager> {
 public:
  // Starts the welcome-activity model at once.
  void Init() {}
  // Opens the welcome-activity window.
  void OpenActivityTaskWindow() {}
};
