/*
 * Starts the map and dungeon models once a login succeeds, and opens or hides two windows through
 * the resource manager. Init has to run before the login event is raised, because the start-up of
 * both models hangs on that subscription. The window pointers start null and are shared by the
 * opening and closing calls.
 */
#include "combat/challenges/AdventureManager.h"

#include "combat/challenges/DungeonModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/stages/MapModel.h"
#include "combat/team_battle/AdventureModel.h"
#include "combat/team_battle/AdventurePanel.h"
#include "combat/team_battle/DungeonBattlePlay.h"
#include "engine/Template.h"
#include "framework/core/LoginManager.h"
#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"

namespace {
const engine::TemplatePath kPanelTemplate("UI/Panel/AdventurePanel");
const engine::TemplatePath kPlayTemplate("Battle/DungeonBattlePlay");
}  // namespace

void AdventureManager::Init() {
  // The team must hear the hero join before the first tower challenge.
  AdventureModel::Ist();
  LoginManager::event_loginSuccess.Add(this, &AdventureManager::LoginHandler);
}

void AdventureManager::LoginHandler() {
  MapModel::Ist().Init();
  DungeonModel::Ist().Init();
  // The limit ladder's weekly check runs from login on.
  LimitModel::Ist();
}

void AdventureManager::OpenAdventurePanel(int32_t index) {
  // The parent layer is null while Main has no instance. The sub-view is picked only when
  // OpenWindow reports success, so the panel pointer is not used after a failed opening.
  if (ResourceManager::Ist().OpenWindow(adventurePanel, kPanelTemplate, Main::Ist() ? Main::Ist()->menuLayer : nullptr))
    adventurePanel->OpenSubView(index);
}

void AdventureManager::CloseAdventurePanel() {
  // Hides the node but keeps the pointer for the next opening.
  if (adventurePanel) adventurePanel->node()->SetActive(false);
}

void AdventureManager::OpenDungeonBattlePlay() {
  ResourceManager::Ist().OpenWindow(dungeonBattlePlay, kPlayTemplate, Main::Ist() ? Main::Ist()->playLayer : nullptr);
}
