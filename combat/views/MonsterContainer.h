#pragma once
#include <string>

#include "combat/views/UICharacter.h"
#include "engine/Figures.h"
#include "engine/Template.h"

// Turns a monster view's action and figure changes into the animations of its skeletal figure.
class MonsterContainer : public engine::Behaviour, public engine::Bindable {
 public:
  engine::SkeletalFigure* role = nullptr;
  UICharacter* mo = nullptr;
  MTYPE curState = MTYPE::move_left;
  float scale_x = 1;
  float scale_y = 1;

  void Bind(engine::Binder& b) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ActChange(MTYPE ac);
  void FigureChange(std::string asset, std::string skin);
};
