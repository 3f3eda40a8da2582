#pragma once
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/Singleton.h"

// The dungeons: what the fight calls.
// INTERIM: the dungeons are not built; mon stays null, CurrentLevel returns 0, Init and BattleWin do nothing.
class DungeonModel : public Singleton<DungeonModel> {
 public:
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight

  // The tier of the dungeon being fought.
  int32_t CurrentLevel() const { return 0; }

  // At login: starts the attempt timer.
  void Init() {}
  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin() {}

 private:
  friend class Singleton<DungeonModel>;
  DungeonModel() = default;
};
