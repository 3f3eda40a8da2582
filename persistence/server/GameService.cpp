#include "persistence/server/GameService.h"

#include "engine/Log.h"

void GameService::Adv_login(int32_t playState, int32_t type, int32_t click, const std::string& cpm) {
  engine::Log::Debug("Adv_login play=" + std::to_string(playState) + " type=" + std::to_string(type) +
                     " click=" + std::to_string(click) + " cpm=" + cpm);
}
