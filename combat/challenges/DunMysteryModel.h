#pragma once
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/Singleton.h"

// The mystery dungeon. Only what the fight calls so far: no monster is prepared and a won fight
// credits nothing until the mystery dungeon comes.
class DunMysteryModel : public Singleton<DunMysteryModel> {
 public:
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight; none yet
  int32_t dunLevel = 0;        // floors cleared; the next floor is dunLevel + 1

  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin() {}

 private:
  friend class Singleton<DunMysteryModel>;
  DunMysteryModel() = default;
};
