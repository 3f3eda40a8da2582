#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// The tower: the floor that the experience rates read.
// INTERIM: the tower is not built; towerLevel stays 0 and BattleWin credits nothing.
class TowerModel : public Singleton<TowerModel> {
 public:
  static constexpr int32_t max_level = 200;  // the floor at which the climb ends
  int32_t towerLevel = 0;

  // A won team battle on a tower map.
  void BattleWin() {}

 private:
  friend class Singleton<TowerModel>;
  TowerModel() = default;
};
