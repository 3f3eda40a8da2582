#pragma once

#include "framework/core/Singleton.h"

// The adventure windows (maps and dungeons). Their models come with the stages; until then nothing starts.
class AdventureManager : public BaseManager<AdventureManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
