#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

class HeroPanel;

// Opens the hero panel on the menu layer, created on first opening and kept.
class HeroManager : public BaseManager<HeroManager> {
 public:
  HeroPanel* heroPanel = nullptr;

  // Start-up hook: nothing to do.
  void Init() {}
  // Shows the panel in front of its layer on view `index` (1 equipment, 2 mystery items).
  void OpenHeroPanel(int32_t index);

 private:
  friend class Singleton<HeroManager>;
  HeroManager() = default;
};
