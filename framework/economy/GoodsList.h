#pragma once

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/GoodsItem.h"
#include "framework/ui/CellList.h"

// The bag panel's goods tab: one cell per stack of the bag, in bag order, refreshed whenever
// the bag changes while the tab is shown.
class GoodsList : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout = nullptr;  // the grid that holds the cells
  engine::Button* craftBtn = nullptr;  // may be left out
  CellList<GoodsItem> cellList{ResourceType::Root, kGoodsCellTemplate};

  void Bind(engine::Binder& b) override;
  void Awake() override;
  // Shown: listens to the bag and shows its current content. Hidden: stops listening.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateList();
  void OnClick_Craft();
};
