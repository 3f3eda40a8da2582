#pragma once

#include "framework/core/Singleton.h"

// Seeds the forge of a new game; opens the forge panel once it exists.
class ForgeManager : public BaseManager<ForgeManager> {
 public:
  // Start-up hook: nothing to do.
  void Init() {}
  // A new game: one record per slot type 1 to 8, all levels 0, handed to the forge model.
  void NewGameData();

 private:
  friend class Singleton<ForgeManager>;
  ForgeManager() = default;
};
