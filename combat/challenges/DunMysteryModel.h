#pragma once
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/Singleton.h"

// The mystery dungeon: what the fight calls.
// INTERIM: the mystery dungeon is not built; mon stays null and BattleWin credits nothing.
class DunMysteryModel : public Singleton<DunMysteryModel> {
 public:
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight
  int32_t dunLevel = 0;  // floors cleared; the next floor is dunLevel + 1

  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin() {}

 private:
  friend class Singleton<DunMysteryModel>;
  DunMysteryModel() = default;
};
