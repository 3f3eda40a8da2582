#include "growth/forge/ForgeManager.h"

#include <memory>

#include "growth/forge/ForgeModel.h"

void ForgeManager::NewGameData() {
  ForgeList slots;
  for (int32_t type = 1; type <= 8; ++type) {
    auto vo = std::make_shared<ForgeVo>();
    vo->type = type;
    vo->Config();
    slots.push_back(vo);
  }
  ForgeModel::Ist().SetData(std::move(slots));
}
