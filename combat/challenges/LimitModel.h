#pragma once
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/Singleton.h"

// The limit challenge. Only what the fight calls so far: no monster is prepared and a won fight
// credits nothing until the limit challenge comes.
class LimitModel : public Singleton<LimitModel> {
 public:
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight; none yet
  int32_t limitLevel = 1;      // the level to fight next

  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin() {}

 private:
  friend class Singleton<LimitModel>;
  LimitModel() = default;
};
