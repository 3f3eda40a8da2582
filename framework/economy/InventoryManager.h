#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

class InventoryPanel;

// Opens the bag panel on the menu layer, created on first opening and kept.
class InventoryManager : public BaseManager<InventoryManager> {
 public:
  InventoryPanel* inventoryPanel = nullptr;

  void Init() {}
  // Shows the panel in front of its layer, on the tab of index (1 goods, 2 equipment).
  void OpenInventoryPanel(int32_t index);
};
