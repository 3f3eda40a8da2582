#pragma once
// Shared by the save tests, the corpus replay and the fuzz target.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/ServerTime.h"
#include "framework/economy/GameModel.h"
#include "persistence/save/SaveDataModel.h"

namespace savecheck {

inline constexpr const char* kRandCode = "Vk7qR2pLx9Tm4WcZ";
inline const std::string kHead = "{\"vercode\":\"";

// A text with the placeholder in the code slot: accepted without the digest comparison.
inline std::string Placeholder(const std::string& membersAfterCode) {
  return kHead + kRandCode + "\"" + membersAfterCode + "}";
}

// The text with the integrity code it would need to pass the check; unchanged when it has no
// save head to put a code into.
inline std::string Reseal(const std::string& f) {
  size_t i = f.find('{');
  if (i == std::string::npos || f.size() - i < 28) return f;
  std::string t = kHead + kRandCode + f.substr(0, i) + f.substr(i + 28);
  return f.substr(0, i + 12) + SaveDataModel::EncryptCode(t) + f.substr(i + 28);
}

// Everything a load may restore, as one text.
inline std::string Snapshot() {
  return SaveDataModel::GameData() + "|ver=" + std::to_string(SaveDataModel::Ist().ver) +
         "|start=" + std::to_string(GameModel::StartTime) + "|clock=" + std::to_string(ServerTime::time);
}

// Loads the text from a game in play; a rejected text must leave every model as it was.
// Returns the load's result; aborts when a rejected load changed a model.
inline bool LoadLeavesModelsOnFailure(const std::string& text) {
  GameModel::GameState = GAME_STATE::in_game;
  std::string before = Snapshot();
  bool ok = SaveDataModel::ReadGame(text);
  if (!ok && Snapshot() != before) {
    std::fprintf(stderr, "a rejected save changed a model\n");
    std::abort();
  }
  if (ok && GameModel::GameState != GAME_STATE::in_game) std::abort();
  return ok;
}

}  // namespace savecheck
