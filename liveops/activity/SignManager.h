#pragma once

#include "framework/core/Singleton.h"

// The sign-in windows. The sign-in model comes with the sign-in; until then its tick has nothing to do.
class SignManager : public BaseManager<SignManager> {
 public:
  // Starts the sign-in model at once.
  void Init() {}
};
