#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/mystery/MysteryItem.h"

// The bag panel's mystery tab: the capacity, silver-ore and recovery-point texts, one cell per
// bag item up to the capacity (then empty cells up to it), and the build, ten-build, rebuild,
// dismantle and sort buttons. The builds and the rebuild ask first. Refreshed when shown and on
// every change of the mystery list or the goods while shown.
class MysteryList : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr int32_t RECOVERY_COST = 3;  // recovery points per rebuild

  engine::Text* txt = nullptr;  // capacity
  engine::Text* numTxt = nullptr;  // silver ore held
  engine::Text* num1Txt = nullptr;  // recovery points
  engine::Node* layout = nullptr;  // cell container
  engine::Button* buildBtn = nullptr;  // the buttons may be left out
  engine::Button* build10Btn = nullptr;
  engine::Button* rebuildBtn = nullptr;
  engine::Button* sellBtn = nullptr;
  engine::Button* sortBtn = nullptr;
  CellList<MysteryItem> cellList{ResourceType::Root, kMysteryItemTemplate};

  void UpdateView();
  void OnClick_Build();
  void OnClick_Build10();
  void OnClick_ReBuild();
  void OnClick_sell();
  void OnClick_Sort();
  // Hides the list.
  void DataChangeEvent();

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
