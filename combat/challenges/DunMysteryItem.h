#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

// Placed in the adventure panel's template.
inline const engine::TemplatePath kDunMysteryItemTemplate("UI/Items/DunMysteryItem");

// The mystery dungeon's entry in the adventure panel: the next floor, its sweep and first-clear
// rewards, the two sweeps and the enter button.
class DunMysteryItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* lvTxt = nullptr;
  engine::Text* txt = nullptr;
  engine::Button* scanBtn = nullptr;
  engine::Button* advBtn = nullptr;
  engine::Button* intoBtn = nullptr;
  engine::Node* layout1 = nullptr;
  CellList<MixItem> cellList1{ResourceType::Root, kMixItemTemplate};
  engine::Node* layout2 = nullptr;
  CellList<MixItem> cellList2{ResourceType::Root, kMixItemTemplate};
  bool isHide = false;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateView();
  void OnClickScand();
  void OnClickAdvScand();
  void OnClickInto();

  bool IsHide() const { return isHide; }
  void IsHide(bool value);
  void Dispose();
};
