#pragma once

#include "framework/core/Singleton.h"

// The VIP and investment-plan windows. Their models come with the VIP features; until then nothing starts.
class VipManager : public BaseManager<VipManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
