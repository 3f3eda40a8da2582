#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/equipment/EquipItem.h"

// The bag panel's equipment tab: the capacity text, one cell per bag item up to the capacity
// (then empty cells up to it), the sort button and the automatic-dismantling dropdown, whose
// index i from 1 up stands for the threshold colour i − 1. Refreshed when shown and on every
// list change while shown.
class EquipList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* txt = nullptr;  // capacity
  engine::Node* layout = nullptr;  // cell container
  engine::Dropdown* dropdown = nullptr;
  engine::Button* sortBtn = nullptr;  // the buttons may be left out
  engine::Button* setBtn = nullptr;
  engine::Button* sellBtn = nullptr;
  CellList<EquipItem> cellList{ResourceType::Root, kEquipItemTemplate};

  void UpdateView();
  void OnClick_Sort();
  void OnSelectedChange();
  void OnClick_set() {}
  void OnClick_sell() {}
  // Hides the list.
  void DataChangeEvent();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
