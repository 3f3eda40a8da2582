#pragma once

#include "framework/core/Singleton.h"

class BuffWindow;

// Opens the boost window and starts the timed boosts at login.
class BuffManager : public BaseManager<BuffManager> {
 public:
  BuffWindow* buffWindow = nullptr;  // the boost window once created

  // Start-up hook: subscribes the login handler to the login-success event.
  void Init();
  // The login-success handler: starts the timed boosts.
  void LoginHandler();
  // Creates the boost window on first use on the window layer, then shows it in front.
  void OpenBuffWindow();

 private:
  friend class Singleton<BuffManager>;
  BuffManager() = default;
};
