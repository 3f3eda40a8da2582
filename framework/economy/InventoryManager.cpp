/*
 * Opens the bag panel and then picks its tab, in that order because the panel's OnEnable selects
 * the goods tab and would override an earlier choice.
 */
#include "framework/economy/InventoryManager.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/economy/InventoryPanel.h"

namespace {
const engine::TemplatePath kPanelTemplate("UI/Panel/InventoryPanel");
}  // namespace

void InventoryManager::OpenInventoryPanel(int32_t index) {
  if (!ResourceManager::Ist().OpenWindow(inventoryPanel, kPanelTemplate,
                                         Main::Ist() ? Main::Ist()->menuLayer : nullptr))
    return;
  inventoryPanel->OpenSubView(index);
}
