#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// The hero's window manager.
// INTERIM: the hero panel is not built; OpenHeroPanel opens nothing.
class HeroManager : public BaseManager<HeroManager> {
 public:
  // Start-up hook: nothing to do.
  void Init() {}
  // Opens the hero panel on view index (1 equipment, 2 mystery items).
  void OpenHeroPanel(int32_t index) {}

 private:
  friend class Singleton<HeroManager>;
  HeroManager() = default;
};
