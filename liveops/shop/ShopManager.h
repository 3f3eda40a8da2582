#pragma once

#include "framework/core/Singleton.h"

// The discount-shop windows.
// INTERIM: the discount shop is not built; the login handler starts nothing.
class ShopManager : public BaseManager<ShopManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
