#pragma once

#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/ui/CellList.h"
#include "growth/talents/TalentItem.h"

// The talent window: the common talents, the effect talents, the points left, the reset by
// advert and a close button. While shown it refreshes on every bag change and after a reset.
class TalentWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* layout1 = nullptr;  // the common talents
  engine::Node* layout2 = nullptr;  // the effect talents
  CellList<TalentItem> cellList1{ResourceType::Root, kTalentItemTemplate};
  CellList<TalentItem> cellList2{ResourceType::Root, kTalentItemTemplate};
  engine::Text* pointTxt = nullptr;
  engine::Button* resetBtn = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateView();
  // From hero level 10, once a day: the reset after a watched advert, asked first.
  void OnClickReset();
};
