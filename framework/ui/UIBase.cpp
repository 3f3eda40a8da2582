/*
 * Drives a panel's visibility through one path: Awake, Show, Hide and SetVisible all end in
 * SetShown, which hands the work to the extension or switches the root object, then raises the
 * matching event. ValidateRoot runs before each use, so an extension added later or a root that
 * has gone is picked up.
 */
#include "framework/ui/UIBase.h"

#include "engine/Widgets.h"

engine::NodeRef UIBase::OptionalNode(engine::Binder& b, const std::string& field) {
  engine::Node* n = nullptr;
  b.Optional(field, n);
  return n;
}

void UIBase::Bind(engine::Binder& b) {
  root = OptionalNode(b, "root");
  b.Value("hideOnAwake", hideOnAwake);
}

void UIBase::Awake() {
  if (isAwaken) return;
  isAwaken = true;
  ValidateRoot();
  if (hideOnAwake) Hide();
  else Show();
}

void UIBase::ValidateRoot() {
  uiExtension = node() ? node()->GetComponent<BaseUIExtension>() : nullptr;
  if (uiExtension) uiExtension->ui = this;
  if (!root) root = node();
}

void UIBase::Show() { SetShown(true); }
void UIBase::Hide() { SetShown(false); }

void UIBase::SetShown(bool shown) {
  // Set here too, so a Show or Hide that comes before Awake stands: Awake then returns early
  // instead of applying hideOnAwake over it.
  isAwaken = true;
  ValidateRoot();
  auto life = Life();
  if (uiExtension) {
    if (shown) uiExtension->Show();
    else uiExtension->Hide();
  } else if (engine::Node* r = root.get()) {
    r->SetActive(shown);
  }
  // Showing or hiding runs the handlers of the objects involved, which may remove the panel.
  if (!Alive(life, this)) return;
  if (shown) eventShow.Invoke();
  else eventHide.Invoke();
}

void UIBase::SetVisible(bool isVisible) {
  // No event is raised when nothing changes; Show and Hide called directly raise theirs each time.
  if (isVisible == IsVisible()) return;
  if (isVisible) Show();
  else Hide();
}

bool UIBase::IsVisible() {
  ValidateRoot();
  if (uiExtension) return uiExtension->IsVisible();
  engine::Node* r = root.get();
  return r && r->activeSelf();
}

void UIBase::SetEnableGraphics(bool isEnable) {
  if (!node()) return;
  for (auto* t : node()->GetComponentsInChildren<engine::Text>()) t->SetEnabled(isEnable);
  for (auto* i : node()->GetComponentsInChildren<engine::Image>()) i->SetEnabled(isEnable);
}

void UIBase::SetGraphicsAlpha(float alpha) {
  if (!node()) return;
  for (auto* t : node()->GetComponentsInChildren<engine::Text>()) t->color.a = alpha;
  for (auto* i : node()->GetComponentsInChildren<engine::Image>()) i->color.a = alpha;
}
