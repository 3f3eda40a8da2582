/*
 * Builds the eight starting records and hands them to ForgeModel in one call, and opens the panel
 * through ResourceManager.
 */
#include "growth/forge/ForgeManager.h"

#include <memory>

#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "growth/forge/ForgeModel.h"
#include "growth/forge/ForgePanel.h"

void ForgeManager::NewGameData() {
  ForgeList slots;
  for (int32_t type = 1; type <= 8; ++type) {
    auto vo = std::make_shared<ForgeVo>();
    vo->type = type;
    // Runs after type is set, because the four rows are looked up by it.
    vo->Config();
    slots.push_back(vo);
  }
  ForgeModel::Ist().SetData(std::move(slots));
}

void ForgeManager::OpenForgePanel() {
  if (!ResourceManager::Ist().OpenWindow(forgePanel, kForgePanelTemplate,
                                         Main::Ist() ? Main::Ist()->menuLayer : nullptr))
    return;
  forgePanel->Select(forgePanel->strenView);
}
