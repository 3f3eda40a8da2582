#pragma once
#include <cstdint>

#include "engine/Node.h"
#include "engine/Template.h"
#include "framework/ui/MessageModel.h"

class NumContainer;

// The power-change popup: after every increase of the hero's power it counts the shown power
// up to the new value, then shows the gain beside it and hides itself 1.5 s later.
class PowerChange : public engine::Behaviour, public engine::Bindable {
 public:
  static constexpr float HIDE_DELAY = 1.5f;

  NumContainer* numPic = nullptr;  // the power
  NumContainer* addNum = nullptr;  // the gain
  engine::Node* addObj = nullptr;  // holds the gain
  int64_t curPower = 0;  // shown value
  int64_t targetPower = 0;  // value to reach
  int64_t speed = 0;  // the gain being counted, per second; 0 when no count runs

  void Bind(engine::Binder& b) override;
  // When it first becomes active it listens to power changes and hides itself.
  void Awake() override;
  void OnDestroy() override;
  // The handler of the power-change event: starts (or restarts) a count.
  void Change(PowerChangeVo vo);
  void Hide();
  void Update() override;
};
