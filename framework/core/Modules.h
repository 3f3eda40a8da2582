#pragma once

// The one-time start-up of every manager and model, in a fixed order.
class Modules {
 public:
  static inline bool isInit = false;
  static void InitModules();
};
