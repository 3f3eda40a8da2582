#pragma once

#include "framework/core/Singleton.h"

// The loot-box windows.
// INTERIM: the loot-box model is not built; the login handler does nothing.
class BoxManager : public BaseManager<BoxManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
