#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/fight/MonVo.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"
#include "framework/economy/GoodsVo.h"

enum class DUNGEON_ID : int32_t { exp = 1, gold = 2, skill = 3, lifeStone = 4, defStone = 5 };

// The state of one dungeon type: its tier, the attempts left and when the next comes back.
class DungeonVo {
 public:
  int32_t type = 0;
  int32_t level = 0;  // the current tier
  int32_t num = 0;  // attempts left
  int32_t ts = 0;  // server second at which the next attempt comes back
  Row<Base_dungeon> basic;  // the row of the current tier
  Row<Base_dungeon> next;  // the row of the tier ten levels higher

  DungeonVo(int32_t type, int32_t level) { Config(type, level); }
  void Config(int32_t type, int32_t level);
};

// The dungeons: a state per type met so far, the prepared monster of the running fight, the
// attempt refills and the rewards of a win.
class DungeonModel : public Singleton<DungeonModel> {
 public:
  using Vo = std::shared_ptr<DungeonVo>;

  static inline JXEventType<> event_updateList;
  static inline JXEventType<Vo> event_updateVo;
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_updateList.Clear();
    event_updateVo.Clear();
  });

  std::vector<Vo> list;  // one state per type, in the order first met
  Vo currentVo;  // the dungeon being fought
  std::shared_ptr<MonVo> mon;  // the prepared monster of that fight

  // The row of the highest tier of the type not above level (the type's first row when none
  // is); a fresh empty row for a type without rows.
  static Row<Base_dungeon> GetBasic(int32_t type, int32_t level);
  // The state of the type, made full at the tier of its first map on first request.
  Vo GetDungeon(DUNGEON_ID type);
  Vo GetDungeon(int32_t type) { return GetDungeon(static_cast<DUNGEON_ID>(type)); }

  // The tier of the dungeon being fought; 0 when none.
  int32_t CurrentLevel() const { return currentVo ? currentVo->level : 0; }

  // At login: the refill tick on the shared one-second timer.
  void Init();
  // One attempt back per state whose refill time has come.
  void OnTimer();
  // Enters the dungeon of the type (no attempt is used); false, with a toast, when refused.
  bool IntoDungeon(int32_t type);
  void InitMonData(const DungeonVo& vo);
  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin();
  static MixList DungeonReward(const DungeonVo& vo);
  void SetData(std::vector<Vo> data);

 private:
  friend class Singleton<DungeonModel>;
  DungeonModel() = default;
  bool subscribed_ = false;
};
