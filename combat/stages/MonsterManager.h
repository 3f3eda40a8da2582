#pragma once

#include "framework/core/Singleton.h"

// The boss and drop windows. Their models come with bosses and drops; until then nothing starts.
class MonsterManager : public BaseManager<MonsterManager> {
 public:
  // Subscribes the login handler to the login-success event.
  void Init();
  void LoginHandler();
};
