/*
 * Shows the main screen, the battle screen and the power popup when login-success is raised.
 * LoginHandler loads the main screen and the popup on first need and keeps the nodes, so a later
 * login only shows them again.
 */
#include "framework/core/MainManager.h"

#include "combat/views/UIGamePlay.h"
#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"

namespace {
const engine::TemplatePath kMainTemplate("UI/UIMain");
const engine::TemplatePath kPowerTemplate("Msg/PowerChange");
}  // namespace

void MainManager::Init() { LoginManager::event_loginSuccess.Add(this, &MainManager::LoginHandler); }

void MainManager::LoginHandler() {
  Main* m = Main::Ist();
  if (!m) return;
  if (!mainUI) mainUI = ResourceManager::Ist().Load(ResourceType::Root, kMainTemplate, m->sceneLayer);
  if (mainUI) mainUI->SetActive(true);
  // Showing the battle screen brings the first monster of the map the game entered.
  if (UIGamePlay* play = UIGamePlay::Ist(); play && !play->destroyed()) play->node()->SetActive(true);
  if (!powerChange) {
    powerChange = ResourceManager::Ist().Load(ResourceType::Root, kPowerTemplate, m->msgLayer);
    // Load puts the node at 0, 0, 0, so the offset has to come after it.
    if (powerChange) powerChange->localPosition = {0, 200, 0};
  }
  if (powerChange) powerChange->SetActive(true);
}
