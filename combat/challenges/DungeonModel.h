#pragma once
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/Singleton.h"

// The dungeons. Only what the fight calls so far: no monster is prepared and a won fight
// credits nothing until the dungeons come.
class DungeonModel : public Singleton<DungeonModel> {
 public:
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight; none yet

  // The tier of the dungeon being fought; 0 until the dungeons come.
  int32_t CurrentLevel() const { return 0; }

  // At login: the attempt timer comes with the dungeons.
  void Init() {}
  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin() {}

 private:
  friend class Singleton<DungeonModel>;
  DungeonModel() = default;
};
