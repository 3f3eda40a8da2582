#pragma once

#include "framework/core/Singleton.h"

// Starts the boss counters and the loot bag at login.
class MonsterManager : public BaseManager<MonsterManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: the boss model, then the drop model.
  void LoginHandler();
};
