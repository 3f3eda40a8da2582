#include "liveops/tasks/TaskGuideModel.h"

#include "framework/economy/InventoryManager.h"
#include "growth/forge/ForgeManager.h"
#include "growth/hero/HeroManager.h"
#include "growth/skills/SkillManager.h"

void TaskGuideModel::Guide(int32_t type, int32_t param) {
  guide_type = static_cast<TASK_GUIDE_TYPE>(type);
  guide_param = param;
  // INTERIM: the adventure panel (5 to 7), the shop (8) and the loot boxes (9) have no window yet; those targets open
  // nothing.
  switch (type) {
    case 1: HeroManager::Ist().OpenHeroPanel(1); break;
    case 2: SkillManager::Ist().OpenSkillWindow(); break;
    case 3: InventoryManager::Ist().OpenInventoryPanel(1); break;
    case 4: ForgeManager::Ist().OpenForgePanel(); break;
    default: break;
  }
}
