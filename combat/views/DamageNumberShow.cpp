/*
 * Shows hit results as floating numbers in the order they arrive. AddHurt fills the queue, Update
 * takes out one record whenever its timer has run out, and Show spawns it in the colour of its
 * kind.
 */
#include "combat/views/DamageNumberShow.h"

#include "engine/Time.h"

REGISTER_COMPONENT(DamageNumberShow);

void DamageNumberShow::Bind(engine::Binder& b) {
  b.Optional("container", container);
  b.Bind("numberPrefab", numberPrefab);
  b.Bind("rectParent", rectParent);
}

void DamageNumberShow::AddHurt(const DemageVo& vo) {
  if (demageList.size() < MAX_LEN) demageList.push_back(vo);
}

void DamageNumberShow::Update() {
  time -= engine::Time::deltaTime();
  if (time > 0 || demageList.empty()) return;
  // The timer keeps falling while the queue is idle. Above -0.1 means the last number started less
  // than 0.2 s ago, so the container moves up by 20.
  if (time > -PLAY_TIME && container) {
    const engine::Vec3 p = container->localPosition;
    container->localPosition = {0, p.y + 20, 0};
  }
  DemageVo vo = demageList.front();
  demageList.pop_front();
  time = PLAY_TIME;
  Show(vo);
}

engine::Color DamageNumberShow::ColorOf(HurtType type) {
  switch (type) {
    case HurtType::AddHp:
    case HurtType::MagicCrit: return {0, 1, 0, 1};
    case HurtType::MagicHurt: return {0, 0, 1, 1};
    case HurtType::Crit: return {1, 0, 1, 1};
    case HurtType::Miss: return {1, 0.92f, 0.016f, 1};
    case HurtType::Drug: return {0, 1, 1, 1};
    case HurtType::Hurt:
    default: return {1, 0, 0, 1};
  }
}

void DamageNumberShow::Show(const DemageVo& vo) {
  if (!numberPrefab) return;
  // A miss shows the word and ignores the record's amount.
  engine::DamageNumber* n = vo.type == HurtType::Miss ? numberPrefab->Spawn({0, 0, 0}, std::string("Miss"))
                                                      : numberPrefab->Spawn({0, 0, 0}, static_cast<double>(vo.demage));
  if (!n) return;
  n->SetColor(ColorOf(vo.type));
  n->SetAnchoredPosition(rectParent, {0, 0});
}
