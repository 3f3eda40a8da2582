/*
 * Translates the actions of mo into animations of a skeletal figure and swaps its skeleton and
 * skin on request. Repeats of the current action are ignored.
 */
#include "combat/views/MonsterContainer.h"

REGISTER_COMPONENT(MonsterContainer);

void MonsterContainer::Bind(engine::Binder& b) {
  b.Bind("role", role);
  b.Bind("mo", mo);
}

void MonsterContainer::Awake() {
  if (!role) return;
  scale_x = role->node()->localScale.x;
  scale_y = role->node()->localScale.y;
}

void MonsterContainer::OnEnable() {
  if (!mo) return;
  mo->event_act_change.Add(this, &MonsterContainer::ActChange);
  mo->event_figure_change.Add(this, &MonsterContainer::FigureChange);
}

void MonsterContainer::OnDisable() {
  if (!mo) return;
  mo->event_act_change.Remove(this, &MonsterContainer::ActChange);
  mo->event_figure_change.Remove(this, &MonsterContainer::FigureChange);
}

void MonsterContainer::ActChange(MTYPE ac) {
  if (!role || ac == curState) return;
  curState = ac;
  engine::Node* fig = role->node();
  switch (ac) {
    case MTYPE::move_left:
      // Built from the scale stored in Awake, not from the current one, so turning repeatedly
      // cannot flip it the wrong way.
      fig->localScale = {-scale_x, scale_y, 0};
      role->SetAnimation(0, "Walk", true);
      break;
    case MTYPE::move_right:
      fig->localScale = {scale_x, scale_y, 0};
      role->SetAnimation(0, "Walk", true);
      break;
    case MTYPE::atk:
      role->SetAnimation(0, "Attack", false);
      // Queued behind the attack on the same track, so the figure returns to idling by itself.
      // Resetting curState lets the next attack through.
      role->AddAnimation(0, "Idle", true, 0);
      curState = MTYPE::stand;
      break;
    // Plays once with nothing queued behind it.
    case MTYPE::die: role->SetAnimation(0, "Dead", false); break;
    default: role->SetAnimation(0, "Idle", true); break;
  }
}

void MonsterContainer::FigureChange(std::string asset, std::string skin) {
  if (!role) return;
  role->data = engine::SkeletonData::Load("Monster/Source_Animations/" + asset);
  role->startSkin = skin;
  // Comes last, so the figure is rebuilt with the new skeleton and skin.
  role->Initialize(true);
}
