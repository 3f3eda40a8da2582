/*
 * Holds three kinds of message display: a message that removes itself near the end of its
 * animation, a bubble that lives for a fixed time, and a notice window kept as one instance. The
 * bubble and the notice each clear the shared pointer to themselves when destroyed.
 */
#include "framework/ui/UIMessage.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/ui/MessageModel.h"

namespace {
const engine::TemplatePath kNoticeTemplate("UI/Tip/UINotice");
}  // namespace

REGISTER_COMPONENT(UIMessage);
REGISTER_COMPONENT(MiniTips);
REGISTER_COMPONENT(UINotice);

void UIMessage::Bind(engine::Binder& b) {
  b.Bind("anims", anims);
  b.Bind("msg", msg);
}

void UIMessage::MessageShow(const std::string& str) { msg->text = str; }

void UIMessage::Update() {
  if (anims && anims->normalizedTime >= 0.9f) engine::Node::Destroy(node());
}

void MiniTips::Bind(engine::Binder& b) {
  b.Bind("msgL", msgL);
  b.Bind("gridL", gridL);
  b.Bind("msgR", msgR);
  b.Bind("gridR", gridR);
}

void MiniTips::Show(const std::string& str, engine::Node* target, float w, float h) {
  // Without a target the left-hand grid is used.
  bool right = target && target->WorldPosition().x > 500;
  gridR->SetActive(right);
  gridL->SetActive(!right);
  engine::Node* grid = right ? gridR : gridL;
  engine::Text* text = right ? msgR : msgL;
  // Width alone decides: w = 0 with h = 80 still gives both default measures.
  grid->size = w > 0 ? engine::Vec2{w, h} : engine::Vec2{defautW, defautH};
  text->text = str;
  node()->SetActive(true);
  // A repeated Show restarts the lifetime; otherwise the earlier timer would remove the bubble too
  // soon.
  CancelInvoke();
  Invoke(LIFE, [this] { Dispose(); });
}

void MiniTips::Dispose() { engine::Node::Destroy(node()); }

void MiniTips::OnDestroy() {
  // The bubble also goes when its target is destroyed; never leave the model pointing at it.
  if (MessageModel::miniTips == this) MessageModel::miniTips = nullptr;
}

void UINotice::Bind(engine::Binder& b) { b.Bind("msg", msg); }

void UINotice::Show(const std::string& str) {
  // After a successful open, ist is the window to write to, whichever object Show was called on.
  if (!ResourceManager::Ist().OpenWindow(ist, kNoticeTemplate, Main::Ist() ? Main::Ist()->msgLayer : nullptr)) return;
  ist->msg->text = str;
}

void UINotice::OnDestroy() {
  if (ist == this) ist = nullptr;
}
