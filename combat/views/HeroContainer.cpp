/*
 * Forwards the action changes of mo to the scene's hero figure, ignoring a repeat of the current
 * action.
 */
#include "combat/views/HeroContainer.h"

#include "framework/core/Main.h"

REGISTER_COMPONENT(HeroContainer);

void HeroContainer::Bind(engine::Binder& b) { b.Bind("mo", mo); }

void HeroContainer::Awake() {
  role = Main::Ist() ? Main::Ist()->HeroController() : nullptr;
  // Without a hero figure role stays null, and ActChange then ignores everything.
  if (!role) return;
  scale_x = role->node()->localScale.x;
  scale_y = role->node()->localScale.y;
}

void HeroContainer::OnEnable() {
  if (mo) mo->event_act_change.Add(this, &HeroContainer::ActChange);
}

void HeroContainer::OnDisable() {
  if (mo) mo->event_act_change.Remove(this, &HeroContainer::ActChange);
}

void HeroContainer::ActChange(MTYPE ac) {
  if (!role || ac == curState) return;
  curState = ac;
  switch (ac) {
    case MTYPE::atk:
      role->SetTrigger("attack");
      // Back to stand at once, or a second attack in a row would be dropped as a repeat.
      curState = MTYPE::stand;
      break;
    case MTYPE::skill:
      role->SetTrigger("skill");
      curState = MTYPE::stand;
      break;
    case MTYPE::die:
      role->SetTrigger("die");
      role->alive = false;
      break;
    case MTYPE::move_left:
      // Set before RunLeft, which flips only a positive x and so keeps this direction.
      role->node()->localScale = {-scale_x, scale_y, 0};
      role->RunLeft();
      break;
    case MTYPE::move_right:
      role->node()->localScale = {scale_x, scale_y, 0};
      role->RunRight();
      break;
    default:
      role->SetTrigger("idle");
      role->alive = true;
      break;
  }
}
