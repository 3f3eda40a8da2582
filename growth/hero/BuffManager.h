#pragma once

#include "framework/core/Singleton.h"

// Opens the boost window and starts the timed boosts at login.
class BuffManager : public BaseManager<BuffManager> {
 public:
  // Start-up hook. LoginHandler is to run on the login-success event.
  // Subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: starts the timed boosts.
  void LoginHandler();

 private:
  friend class Singleton<BuffManager>;
  BuffManager() = default;
};
