/*
 * Opens the hero panel through ResourceManager and selects the requested view only once opening
 * has succeeded.
 */
#include "growth/hero/HeroManager.h"

#include "framework/core/Main.h"
#include "framework/core/ResourceManager.h"
#include "growth/panels/HeroPanel.h"

void HeroManager::OpenHeroPanel(int32_t index) {
  if (!ResourceManager::Ist().OpenWindow(heroPanel, kHeroPanelTemplate, Main::Ist() ? Main::Ist()->menuLayer : nullptr))
    return;
  heroPanel->OpenSubView(index);
}
