#pragma once

#include "framework/core/Singleton.h"

class ForgePanel;

// Seeds the forge of a new game and opens the forge panel on the menu layer, created on first
// opening and kept.
class ForgeManager : public BaseManager<ForgeManager> {
 public:
  ForgePanel* forgePanel = nullptr;

  // Start-up hook: nothing to do.
  void Init() {}
  // A new game: one record per slot type 1 to 8, all levels 0, handed to the forge model.
  void NewGameData();
  // Shows the panel in front of its layer, on the strengthen view.
  void OpenForgePanel();

 private:
  friend class Singleton<ForgeManager>;
  ForgeManager() = default;
};
