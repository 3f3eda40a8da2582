#pragma once
#include "framework/core/Singleton.h"

// The maps and the stage flow. Maps come with the stages; until then there is no map to enter.
class MapModel : public Singleton<MapModel> {
 public:
  // Unlocks maps by the hero's level and enters the saved map.
  void StartGame() {}
};
