#pragma once
#include <array>
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"

// One online-time row: the claimed mark, the ready-to-claim mark and its row number.
class DailyItem : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Node* claimed = nullptr;
  engine::Node* unclaimed = nullptr;
  engine::Text* numTxt = nullptr;  // the reward and the time it needs
  engine::Button* btn = nullptr;
  int index = 0;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void SetData(int32_t idx);
  void OnClick();
};

// The online-time rewards of the day, with the final reward paid by an advert. It refreshes on
// claims and at the day change while shown.
class DailyWindow : public engine::Behaviour, public engine::Bindable {
 public:
  std::array<DailyItem*, 6> items{};
  engine::Node* secondRewardBtn = nullptr;
  engine::Text* timeText = nullptr;
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();
  void OnClickSpecReward();
};
