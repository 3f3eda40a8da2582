/*
 * Shows queued hit results as picture digits, each in a container of its own. HurtShow sets the
 * pace and loads the containers, while HpNum picks the number style and removes itself when its
 * time is up.
 */
#include "combat/views/HurtShow.h"

#include "engine/Time.h"
#include "framework/ui/NumContainer.h"

REGISTER_COMPONENT(HurtShow);
REGISTER_COMPONENT(HpNum);

void HurtShow::AddHurt(const DemageVo& vo) {
  if (demageList.size() < MAX_LEN) demageList.push_back(vo);
}

void HurtShow::Update() {
  time -= engine::Time::deltaTime();
  if (time > 0 || demageList.empty()) return;
  // A timer above -0.1 means the previous number is less than 0.2 s old; it is lifted by 20 to
  // make room, unless it is already gone.
  if (time > -PLAY_TIME)
    if (engine::Node* c = container.get()) c->localPosition = {0, c->localPosition.y + 20, 0};
  DemageVo vo = demageList.front();
  demageList.pop_front();
  time = PLAY_TIME;
  engine::Node* n = ResourceManager::Ist().Load(ResourceType::Root, "Num/HpNumContainer", node());
  container = n;
  // The record has left the queue by now, so a failed load loses it.
  if (!n) return;
  if (auto* num = n->GetComponent<HpNum>()) num->SetShowNum(vo.demage, vo.type);
}

void HpNum::Bind(engine::Binder& b) { b.Bind("numContainer", numContainer); }

void HpNum::SetShowNum(int64_t num, HurtType type) {
  bool show = true;
  NumberType t = NumberType::Hurt;
  switch (type) {
    case HurtType::AddHp: t = NumberType::AddHp; break;
    case HurtType::Hurt: t = NumberType::Hurt; break;
    case HurtType::MagicHurt: t = NumberType::MagicHurt; break;
    case HurtType::Crit:
      t = NumberType::Crit;
      if (numContainer) numContainer->node()->localScale = {1.2f, 1.2f, 0};
      break;
    case HurtType::MagicCrit: t = NumberType::MagicCrit; break;
    case HurtType::Miss: t = NumberType::Miss; break;
    case HurtType::Drug: t = NumberType::Drug; break;
    default: show = false; break;
  }
  if (show && numContainer) numContainer->SetNumber(num, t);
  // Started even for a kind that shows nothing, so the empty container is removed too.
  Invoke(LIFE, [this] { Dispose(); });
}

engine::Node* HpNum::CreatePic(const std::string& name, ResourceType type, float x, float y) {
  engine::Node* n = ResourceManager::Ist().Load(type, name, node());
  if (n) n->localPosition = {x, y, 0};
  return n;
}

void HpNum::Dispose() { engine::Node::Destroy(node()); }
