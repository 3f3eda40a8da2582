#pragma once

#include "framework/core/Singleton.h"

// The loot-box windows. The loot-box model comes with the boxes; until then its login start does nothing.
class BoxManager : public BaseManager<BoxManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
