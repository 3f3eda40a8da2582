#pragma once
#include "combat/views/HeroController.h"
#include "combat/views/UICharacter.h"
#include "engine/Template.h"

// Turns the hero view's action changes into triggers of the scene's hero figure.
class HeroContainer : public engine::Behaviour, public engine::Bindable {
 public:
  HeroController* role = nullptr;
  UICharacter* mo = nullptr;
  MTYPE curState = MTYPE::move_left;
  float scale_x = 1;
  float scale_y = 1;

  void Bind(engine::Binder& b) override;
  // Takes the scene's hero figure and its scale.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ActChange(MTYPE ac);
};
