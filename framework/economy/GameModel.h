#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// The player's wallet and the game state.
class GameModel : public Singleton<GameModel> {
 public:
  // 0 no game, 1 reading the save, 2 save unreadable, 3 in game.
  static inline int32_t GameState = 0;
};
