/*
 * Views for skills and buffs whose pictures are chosen by number. The two animated ones end
 * themselves by watching their animator's progress: SkillName hides and can be played again, while
 * UISkill destroys its node.
 */
#include "combat/views/SkillName.h"

#include <string>

REGISTER_COMPONENT(SkillName);
REGISTER_COMPONENT(UISkill);
REGISTER_COMPONENT(BuffIcon);

void SkillName::Bind(engine::Binder& b) {
  b.Bind("anmis", anmis);
  b.Bind("namePic", namePic);
}

void SkillName::Start() { node()->SetActive(false); }

void SkillName::Update() {
  // Stops at 95 percent, shortly before the animation's end.
  if (anmis && anmis->normalizedTime >= 0.95f) StopAction();
}

void SkillName::PlayAction(int32_t skillId) {
  node()->SetActive(true);
  if (namePic) namePic->sprite = "Skill/Name/" + std::to_string(skillId);
  if (anmis) anmis->SetBool("play", true);
}

void SkillName::StopAction() {
  if (anmis) anmis->SetBool("play", false);
  node()->SetActive(false);
}

void UISkill::Start() {
  engine::Node* a = node()->Find("Anims");
  anims = a ? a->GetComponent<engine::Animator>() : nullptr;
}

void UISkill::Update() {
  // Without an animator this never triggers, and the node stays until something else removes it.
  if (anims && anims->normalizedTime >= 0.95f) engine::Node::Destroy(node());
}

void BuffIcon::Bind(engine::Binder& b) {
  b.Bind("img", img);
  b.Optional("turns", turns);
}

void BuffIcon::SetData(int32_t id) {
  if (img) img->sprite = "Talent/Icon/" + std::to_string(id);
}
