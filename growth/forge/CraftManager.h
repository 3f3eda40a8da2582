#pragma once

#include "framework/core/Singleton.h"

// Opens the crafting window. The window comes with crafting; until then opening it does nothing.
class CraftManager : public BaseManager<CraftManager> {
 public:
  void Init() {}
  void OpenCraftWindow() {}
};
