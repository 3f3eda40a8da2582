/*
 * Switches the bag panel between its three tab contents. The tab buttons and InventoryManager both
 * go through OpenSubView, which turns an index into a content node for Select. Activating the
 * goods content is also what makes that list refresh and listen to the bag.
 */
#include "framework/economy/InventoryPanel.h"

#include "framework/economy/GoodsList.h"
#include "framework/economy/InventoryManager.h"
#include "growth/equipment/EquipList.h"
#include "growth/mystery/MysteryList.h"

REGISTER_COMPONENT(InventoryPanel);

void InventoryPanel::Bind(engine::Binder& b) {
  b.Bind("goodsList", goodsList);
  b.Bind("equipList", equipList);
  b.Bind("mysteryList", mysteryList);
  b.Optional("goodsBtn", goodsBtn);
  b.Optional("equipBtn", equipBtn);
  b.Optional("mysteryBtn", mysteryBtn);
  b.Optional("closeBtn", closeBtn);
}

void InventoryPanel::Awake() {
  if (goodsBtn) goodsBtn->onClick.AddListener([this] { OpenSubView(1); });
  if (equipBtn) equipBtn->onClick.AddListener([this] { OpenSubView(2); });
  if (mysteryBtn) mysteryBtn->onClick.AddListener([this] { OpenSubView(3); });
  if (closeBtn) closeBtn->onClick.AddListener([this] { Close(); });
}

// Each activation returns to the goods tab, so a caller that wants another one selects it
// afterwards.
void InventoryPanel::OnEnable() { Select(goodsList->node()); }

void InventoryPanel::OnDestroy() {
  if (InventoryManager::Exists() && InventoryManager::Ist().inventoryPanel == this)
    InventoryManager::Ist().inventoryPanel = nullptr;
}

void InventoryPanel::OpenSubView(int32_t index) {
  if (index == 3) Select(mysteryList->node());
  else if (index == 2) Select(equipList->node());
  else if (index == 1) Select(goodsList->node());
}

void InventoryPanel::Select(engine::Node* view) {
  // A node that is none of the three contents would hide them all.
  goodsList->node()->SetActive(goodsList->node() == view);
  equipList->node()->SetActive(equipList->node() == view);
  mysteryList->node()->SetActive(mysteryList->node() == view);
}

void InventoryPanel::Close() { node()->SetActive(false); }
