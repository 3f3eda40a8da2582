#pragma once
#include "engine/Template.h"
#include "engine/Widgets.h"
#include "framework/economy/MixItem.h"
#include "framework/ui/CellList.h"

// The offline reward: the time gathered, one cell per waiting reward, the claim button and the
// advert-paid quick battle (three a day).
class OfflineWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Text* numTxt = nullptr;
  engine::Text* msg = nullptr;
  engine::Node* layout = nullptr;
  engine::Button* rewardBtn = nullptr;
  engine::Button* advBtn = nullptr;
  engine::Button* closeBtn = nullptr;
  CellList<MixItem> cellList{ResourceType::Root, kMixItemTemplate};

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnClickReward();
  void OnClickAdvReward();
  void UpdateNum();
};
