/*
 * Turns a task's guide number into the window to open, and keeps the last request in two static
 * fields.
 */
#include "liveops/tasks/TaskGuideModel.h"

#include "combat/challenges/AdventureManager.h"
#include "framework/economy/InventoryManager.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/HeroManager.h"
#include "growth/skills/SkillManager.h"
#include "liveops/draws/BoxManager.h"
#include "liveops/shop/ShopManager.h"

void TaskGuideModel::Guide(int32_t type, int32_t param) {
  // Recorded before the window opens, so code run by the opening already finds this request. A
  // number with no window below is recorded too.
  guide_type = static_cast<TASK_GUIDE_TYPE>(type);
  guide_param = param;
  switch (type) {
    case 1: HeroManager::Ist().OpenHeroPanel(1); break;
    case 2: SkillManager::Ist().OpenSkillWindow(); break;
    case 3: InventoryManager::Ist().OpenInventoryPanel(1); break;
    case 4: ForgeManager::Ist().OpenForgePanel(); break;
    // 5 and 7 share tab 1 of the adventure panel, while 6 opens tab 2.
    case 5:
    case 7: AdventureManager::Ist().OpenAdventurePanel(1); break;
    case 6: AdventureManager::Ist().OpenAdventurePanel(2); break;
    case 8: ShopManager::Ist().OpenShopWindow(); break;
    case 9: BoxManager::Ist().OpenLootBoxWindow(); break;
    default: break;
  }
}
