#pragma once

#include "framework/core/Singleton.h"

// The task windows.
// INTERIM: the task lists are not built; the login handler starts nothing.
class TaskManager : public BaseManager<TaskManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
