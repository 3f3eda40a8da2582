#pragma once

#include "framework/core/Singleton.h"

// The hero's window manager.
class HeroManager : public BaseManager<HeroManager> {
 public:
  // Start-up hook: nothing to do.
  void Init() {}

 private:
  friend class Singleton<HeroManager>;
  HeroManager() = default;
};
