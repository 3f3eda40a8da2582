#pragma once
#include "engine/ResetHooks.h"

// The one-time start-up of every manager and model, in a fixed order.
class Modules {
 public:
  static inline bool isInit = false;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] { isInit = false; });  // between tests
  static void InitModules();
};
