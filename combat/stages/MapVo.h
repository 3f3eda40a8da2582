#pragma once
#include <cstdint>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// The kinds of map.
enum class MAP_TYPE : int32_t {
  none = 0,
  normal = 1,
  boss = 3,
  limit = 4,
  dungeon = 5,
  arena = 6,
  dun_mystery = 7,
  dun_dragon = 8,
  vip = 9,
  tower = 11,
};

// One map's state.
class MapVo {
 public:
  int32_t id = 0;
  int32_t isActive = 0;  // 1 once the hero's level has reached the map's level
  bool isNew = false;  // unlocked by a level-up and not yet entered
  Row<Base_map> basic;  // the map row of id; an empty row when the table has none
  int32_t ftime = 0;  // server second from which the map's boss may come back
  int32_t pass = 0;  // 1 once the map's boss has been killed
  int32_t bossState = 0;  // 1 while the map's boss is present

  explicit MapVo(int32_t mapId) { Config(mapId); }
  void Config(int32_t mapId) {
    id = mapId;
    basic = ConfigData::GetBasic(ConfigData::mapDic, mapId, true);
  }
  MAP_TYPE Type() const { return static_cast<MAP_TYPE>(basic->type); }
};
