/*
 * Sends the typed name through GameService and closes once a naming reply finds a nickname in
 * ConfigManager. `sending` takes the result of Reg on a click and is cleared by Event_Reg_OK, so
 * clicks in between do nothing.
 */
#include "persistence/server/Register.h"

#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "framework/data/ConfigManager.h"
#include "persistence/server/GameService.h"

namespace {
const engine::TemplatePath kRegisterTemplate("UI/Tip/Register");
}  // namespace

REGISTER_COMPONENT(Register);

void Register::Bind(engine::Binder& b) {
  b.Bind("input", input);
  b.Bind("okBtn", okBtn);
  b.Bind("closeBtn", closeBtn);
}

void Register::Awake() {
  okBtn->onClick.AddListener([this] { OnClick(); });
  closeBtn->onClick.AddListener([this] { node()->SetActive(false); });
  GameService::Event_Reg_OK.Add(this, &Register::OnRegOk);
}

void Register::OnDestroy() {
  GameService::Event_Reg_OK.Remove(this, &Register::OnRegOk);
  // Only the instance held in `Ist` clears it, so destroying another window leaves the current one
  // reachable.
  if (Ist == this) Ist = nullptr;
}

void Register::Show() {
  ResourceManager::Ist().OpenWindow(Ist, kRegisterTemplate, Main::Ist() ? Main::Ist()->winLayer : nullptr);
}

void Register::OnClick() {
  if (sending) return;
  sending = GameService::Reg(input->text());
}

void Register::OnRegOk() {
  sending = false;
  if (!node()->activeInHierarchy() || ConfigManager::nickname.empty()) return;
  node()->SetActive(false);
  Event_Reg_Name.Invoke();
}
