#pragma once
#include "engine/Figures.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

#include <string>

// The hero figure: a sprite animator on a 2D body.
class HeroController : public engine::Behaviour, public engine::Bindable {
 public:
  float movePower = 10;
  float jumpPower = 15;
  engine::Body2D* rb = nullptr;
  engine::Animator* anim = nullptr;
  bool isJumping = false;
  bool alive = true;

  // Takes its animator and body when it is created.
  void Bind(engine::Binder& b) override;
  void Awake() override;
  bool FacingRight() const { return node()->localScale.x >= 0; }
  void RunLeft();
  void RunRight();
  void RunStop();
  void Jump();
  // Contact with another object's trigger: a landing ends the jump.
  void OnTriggerEnter2D(engine::Node* other);
  void Hurt();
  void Attack2();
  void Skill2();
  void SetTrigger(const std::string& name);
};
