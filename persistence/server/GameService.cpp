#include "persistence/server/GameService.h"

#include "engine/Log.h"
#include "engine/Time.h"

void GameService::Adv_login(int32_t playState, int32_t type, int32_t click, const std::string& cpm) {
  engine::Log::Debug("Adv_login play=" + std::to_string(playState) + " type=" + std::to_string(type) +
                     " click=" + std::to_string(click) + " cpm=" + cpm);
}

void GameService::Ser() {
  loginTime = static_cast<float>(engine::Time::time());
  Record("Ser");
}

void GameService::SerCfg() {
  loginTime = static_cast<float>(engine::Time::time());
  Record("SerCfg");
}
