#include "framework/economy/InventoryManager.h"

#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/InventoryPanel.h"

void InventoryManager::OpenInventoryPanel(int32_t index) {
  if (!inventoryPanel) {
    if (!Main::Ist()) return;
    engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "UI/Panel/InventoryPanel", Main::Ist()->menuLayer);
    inventoryPanel = n ? n->GetComponent<InventoryPanel>() : nullptr;
    if (!inventoryPanel) {
      if (n) engine::Node::Destroy(n);
      return;
    }
  }
  inventoryPanel->node()->SetActive(true);
  inventoryPanel->node()->SetAsLastSibling();
  inventoryPanel->OpenSubView(index);
}
