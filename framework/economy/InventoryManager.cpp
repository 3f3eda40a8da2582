#include "framework/economy/InventoryManager.h"

#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/InventoryPanel.h"

void InventoryManager::OpenInventoryPanel(int32_t index) {
  if (!ResourceManager::Ist().OpenWindow(inventoryPanel, "UI/Panel/InventoryPanel",
                                         Main::Ist() ? Main::Ist()->menuLayer : nullptr))
    return;
  inventoryPanel->OpenSubView(index);
}
