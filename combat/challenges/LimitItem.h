#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

// Placed in the adventure panel's template.
inline const engine::TemplatePath kLimitItemTemplate("UI/Items/LimitItem");

// The limit challenge's entry in the adventure panel: the level to fight, its recommended
// power, the step-back chances, the reward preview, the challenge and step-back buttons.
class LimitItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* lvTxt = nullptr;
  engine::Text* powerTxt = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Node* layout = nullptr;  // the reward cells' parent
  engine::Button* challengeBtn = nullptr;
  engine::Button* raidBtn = nullptr;
  CellList<MixItem> cellList{ResourceType::Root, kMixItemTemplate};

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateView();
  void OnClick_Challenge();
  void OnClick_Raid();
};
