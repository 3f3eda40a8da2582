#pragma once

#include "framework/core/Singleton.h"

// The idle-farming windows and the offline-reward check. The idle model comes with idle farming; until then there is nothing to start or pay.
class GuajiManager : public BaseManager<GuajiManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
  // The offline-reward check after a login, a pause or a resume.
  void CheckOffReward() {}
};
