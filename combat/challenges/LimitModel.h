#pragma once
#include <memory>

#include "combat/fight/MonVo.h"
#include "framework/core/Singleton.h"

// The limit challenge: what the fight calls.
// INTERIM: the limit challenge is not built; mon stays null and BattleWin credits nothing.
class LimitModel : public Singleton<LimitModel> {
 public:
  std::shared_ptr<MonVo> mon;  // the prepared monster of the next fight
  int32_t limitLevel = 1;  // the level to fight next

  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin() {}

 private:
  friend class Singleton<LimitModel>;
  LimitModel() = default;
};
