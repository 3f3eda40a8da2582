#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// The tower. Only the floor that the experience rates read so far; it stays 0 until the tower
// comes.
class TowerModel : public Singleton<TowerModel> {
 public:
  int32_t towerLevel = 0;

 private:
  friend class Singleton<TowerModel>;
  TowerModel() = default;
};
