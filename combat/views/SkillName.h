#pragma once
#include <cstdint>

#include "engine/Template.h"
#include "engine/Widgets.h"

// The banner with a skill's name: shown for one pass of its animation.
class SkillName : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Animator* anmis = nullptr;
  engine::Image* namePic = nullptr;

  void Bind(engine::Binder& b) override;
  void Start() override;
  void Update() override;
  void PlayAction(int32_t skillId);
  void StopAction();
};

// An effect that removes itself once the animation of its child "Anims" is 95 % through.
class UISkill : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Animator* anims = nullptr;
  void Start() override;
  void Update() override;
};

// One buff picture.
class BuffIcon : public engine::Behaviour, public engine::Bindable {
 public:
  engine::Image* img = nullptr;
  engine::Text* turns = nullptr;  // in the layout; not written
  void Bind(engine::Binder& b) override;
  void SetData(int32_t id);
};
