#pragma once
// The settings and player keys of the reply fuzz targets, shared with the program that captures
// their seeds from the game server (capture_reply_seeds.cpp), so that a captured reply is
// authentic to the targets: the same application id, salts, snapshot codes and local key.
#include <cstdint>

#include "engine/Settings.h"
#include "framework/data/ConfigManager.h"
#include "tests/persistence/save/SaveCheck.h"

namespace replysettings {

inline constexpr int64_t kAppId = 1234567890;
inline constexpr const char* kRequestSalt = "Fz0requestSalt00";
inline constexpr const char* kReplySalt = "Fz0replySalt0000";
inline constexpr const char* kLocalKey = "LSK00001";  // the player whose requests are answered
inline constexpr const char* kOtherKey = "LSK00002";  // the player whose snapshot is downloaded

// The defaults with these values over them (the servers' host still unset); the store client id
// and the snapshot code of the servers are the defaults'.
inline void Apply() {
  engine::Settings::LoadDefaults();
  engine::Settings::Set("save.randCode", savecheck::kRandCode);
  engine::Settings::Set("gameServer.appId", kAppId);
  engine::Settings::Set("gameServer.requestSalt", kRequestSalt);
  engine::Settings::Set("gameServer.replySalt", kReplySalt);
}

// The player's keys; set once the scene is built (the key store draws a local key of its own
// when it starts).
inline void UseKeys() {
  ConfigManager::usKey = "USK00001";
  ConfigManager::localKey = kLocalKey;
  ConfigManager::servercode = "default";
}

}  // namespace replysettings
