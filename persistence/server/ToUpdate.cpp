/*
 * Opens the version prompt and fills it in. Show sets the message and the no button's visibility
 * on each successful opening, so a prompt kept from a forced call gets its button back on an
 * unforced one.
 */
#include "persistence/server/ToUpdate.h"

#include "engine/Template.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"

namespace {
const engine::TemplatePath kUpdateTemplate("UI/Tip/ToUpdate");
}  // namespace

REGISTER_COMPONENT(ToUpdate);

void ToUpdate::Bind(engine::Binder& b) {
  b.Bind("msg", msg);
  b.Bind("yesLabel", yesLabel);
  b.Bind("noLabel", noLabel);
  b.Bind("yesBtn", yesBtn);
  b.Bind("noBtn", noBtn);
}

void ToUpdate::Awake() {
  noBtn->onClick.AddListener([this] { node()->SetActive(false); });
}

void ToUpdate::Start() {
  yesLabel->text = "更新";
  noLabel->text = "暂不更新";
}

void ToUpdate::OnDestroy() {
  if (ist == this) ist = nullptr;
}

void ToUpdate::Show(const std::string& text, bool force) {
  // Without an opened window `ist` may be null, so nothing is filled in.
  if (!ResourceManager::Ist().OpenWindow(ist, kUpdateTemplate, Main::Ist() ? Main::Ist()->topLayer : nullptr)) return;
  ist->msg->text = text;
  ist->noBtn->node()->SetActive(!force);
}
