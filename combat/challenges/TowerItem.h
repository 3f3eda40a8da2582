#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

// Placed in the adventure panel's template.
inline const engine::TemplatePath kTowerItemTemplate("UI/Items/TowerItem");

// The tower's entry in the adventure panel: the floor to challenge, its recommended power, the
// resets left, the pot of unclaimed rewards, and the challenge, claim and reset buttons.
class TowerItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* nameTxt = nullptr;
  engine::Text* lvTxt = nullptr;
  engine::Text* powerTxt = nullptr;
  engine::Text* numTxt = nullptr;
  engine::Node* layout = nullptr;  // the reward cells' parent
  CellList<MixItem> cellList{ResourceType::Root, kMixItemTemplate};
  engine::Button* challengeBtn = nullptr;
  engine::Button* rewardBtn = nullptr;
  engine::Button* raidBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateView();
  void OnClick_Challenge();
  void OnClick_RewardGoods();
  void OnClick_Raid();
};
