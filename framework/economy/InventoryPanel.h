#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"

class EquipList;
class GoodsList;
class MysteryList;

// The bag panel with its goods, equipment and mystery tabs; shown, it starts on the goods tab.
class InventoryPanel : public engine::Behaviour, public engine::Bindable {
 public:
  GoodsList* goodsList = nullptr;
  EquipList* equipList = nullptr;
  MysteryList* mysteryList = nullptr;
  engine::Button* goodsBtn = nullptr;  // tab buttons and close button; may be left out
  engine::Button* equipBtn = nullptr;
  engine::Button* mysteryBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  // 1 the goods tab, 2 the equipment tab, 3 the mystery tab; any other index changes nothing.
  void OpenSubView(int32_t index);
  // Each tab content is active exactly when it is view.
  void Select(engine::Node* view);
  void Close();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
