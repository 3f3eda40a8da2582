#pragma once

#include "framework/core/Singleton.h"

// The welcome-activity windows. The activity model comes with the activity; until then its start has nothing to do.
class ActivityManager : public BaseManager<ActivityManager> {
 public:
  // Starts the welcome-activity model at once.
  void Init() {}
};
