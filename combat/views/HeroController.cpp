/*
 * Moves the hero figure by setting the speed of its 2D body and keeps the animator's flags in
 * step. A jump stays active until a trigger contact ends it.
 */
#include "combat/views/HeroController.h"

REGISTER_COMPONENT(HeroController);

// Fetches the components already at binding; a later Awake returns early once both are found.
void HeroController::Bind(engine::Binder& b) { Awake(); }

void HeroController::Awake() {
  if (anim && rb) return;
  anim = node()->GetComponent<engine::Animator>();
  rb = node()->GetComponent<engine::Body2D>();
  if (rb) rb->gravityScale = 5;
}

void HeroController::SetTrigger(const std::string& name) {
  if (anim) anim->SetTrigger(name);
}

void HeroController::RunLeft() {
  engine::Vec3& s = node()->localScale;
  if (s.x > 0) s.x = -s.x;
  // During a jump the run flag is left alone, while the sideways speed still applies.
  if (anim && !anim->GetBool("isJump")) anim->SetBool("isRun", true);
  if (rb) rb->velocity = {-movePower, rb->velocity.y};
}

void HeroController::RunRight() {
  engine::Vec3& s = node()->localScale;
  if (s.x < 0) s.x = -s.x;
  if (anim && !anim->GetBool("isJump")) anim->SetBool("isRun", true);
  if (rb) rb->velocity = {movePower, rb->velocity.y};
}

void HeroController::RunStop() {
  if (anim) anim->SetBool("isRun", false);
  if (rb) rb->velocity = {0, rb->velocity.y};
}

void HeroController::Jump() {
  // No second jump in the air, and none while already moving upwards.
  if (isJumping || !rb || rb->velocity.y > 0) return;
  isJumping = true;
  if (anim) anim->SetBool("isJump", true);
  rb->velocity = {rb->velocity.x, jumpPower};
}

void HeroController::OnTriggerEnter2D(engine::Node* other) {
  // Contacts on the way up are ignored, or the jump could end as it starts.
  if (rb && rb->velocity.y > 0) return;
  isJumping = false;
  if (anim) anim->SetBool("isJump", false);
}

void HeroController::Hurt() {
  SetTrigger("hurt");
  // The push goes backwards: facing right gives an impulse of -5 and a shift of -0.5.
  const bool right = FacingRight();
  if (rb) rb->AddForce({right ? -5.0f : 5.0f, 5}, engine::Body2D::ForceMode::Impulse);
  node()->localPosition = node()->localPosition + engine::Vec3{right ? -0.5f : 0.5f, 0.03f, 0};
}

void HeroController::Attack2() { SetTrigger("attack2"); }

void HeroController::Skill2() { SetTrigger("skill2"); }
