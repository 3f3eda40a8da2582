#pragma once

#include "framework/core/Singleton.h"

// The VIP and investment-plan windows.
// INTERIM: the VIP and investment-plan models are not built; the login handler starts nothing.
class VipManager : public BaseManager<VipManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
