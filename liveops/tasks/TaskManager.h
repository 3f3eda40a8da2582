#pragma once

#include "framework/core/Singleton.h"

// The task windows. The task lists come with the task hub; until then nothing starts.
class TaskManager : public BaseManager<TaskManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
