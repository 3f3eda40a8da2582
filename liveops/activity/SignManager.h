#pragma once

#include "framework/core/Singleton.h"

// The sign-in windows.
// INTERIM: the sign-in is not built; Init starts no sign-in tick.
class SignManager : public BaseManager<SignManager> {
 public:
  // Starts the sign-in model at once.
  void Init() {}
};
