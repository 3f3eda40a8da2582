#pragma once

#include "engine/Template.h"
#include "engine/Widgets.h"

// The skill window: the skill list and a close button.
class SkillWindow : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Button* closeBtn = nullptr;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnDestroy() override;
};
