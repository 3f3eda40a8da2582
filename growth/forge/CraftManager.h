#pragma once

#include "framework/core/Singleton.h"

class CraftWindow;

// Opens the crafting window.
class CraftManager : public BaseManager<CraftManager> {
 public:
  CraftWindow* craftWindow = nullptr;  // loaded on first opening and kept

  // Start-up hook: nothing to do.
  void Init() {}
  // Loads the window onto the window layer the first time, then shows it in front of its layer;
  // what it shows is left as it was.
  void OpenCraftWindow();

 private:
  friend class Singleton<CraftManager>;
  CraftManager() = default;
};
