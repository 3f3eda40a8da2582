#pragma once

#include "framework/core/Singleton.h"

// The discount-shop windows. The shop model comes with the shop; until then nothing starts.
class ShopManager : public BaseManager<ShopManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
