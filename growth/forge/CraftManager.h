#pragma once

#include "framework/core/Singleton.h"

// Opens the crafting window.
// INTERIM: the crafting window is not built; OpenCraftWindow does nothing.
class CraftManager : public BaseManager<CraftManager> {
 public:
  void Init() {}
  void OpenCraftWindow() {}
};
