#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/fight/MonVo.h"
#include "combat/stages/MapVo.h"
#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

class BattleUnit;

// The state of every map: which are unlocked and new, when each boss comes back, the map the
// fight is on, the highest stage reached by challenges and the return point of revives and of
// finished boss, dungeon and challenge fights.
class MapModel : public Singleton<MapModel> {
 public:
  static constexpr int32_t FIRST_MAP_ID = 101;  // the first stage
  static constexpr int32_t MAX_MAP_ID = 300;  // the last stage
  static constexpr int32_t MAX_MIN_LV = 60;  // a boss this far below the hero no longer counts

  static inline JXEventType<> event_change;  // the current map changed
  static inline JXEventType<std::shared_ptr<MapVo>> event_updateVo;  // one map's state changed
  static inline JXEventType<> event_updateList;  // the list was replaced
  static inline JXEventType<int32_t> event_newmap;  // number of new normal maps
  static inline JXEventType<int32_t> event_bossCome;  // number of bosses present

  static inline int32_t default_id = FIRST_MAP_ID;  // the map entered at game start; a load sets the saved stage
  static inline int32_t auto_id = FIRST_MAP_ID;  // the highest stage reached by challenges
  static inline int32_t boss_id = 0;  // kept in the save; nothing else uses it
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_change.Clear();
    event_updateVo.Clear();
    event_updateList.Clear();
    event_newmap.Clear();
    event_bossCome.Clear();
    default_id = auto_id = 101;
    boss_id = 0;
  });

  std::shared_ptr<MapVo> currentVo;  // none before the first entry
  int32_t back_id = 0;  // the last normal map entered
  std::vector<std::shared_ptr<MapVo>> list;  // one per map row, in table order

  // At login: unlocks on level-ups, registers boss kills, and checks boss respawns every second.
  void Init();
  // Game start: unlocks by the hero's level (without new marks), keeps auto_id at least at
  // default_id (at most 300), and enters default_id.
  void StartGame();
  // Unlocks every locked map whose level the hero has reached, marking them new when tipEvent.
  void UpdateMapActive(bool tipEvent);
  void RoleLevelUp() { UpdateMapActive(true); }
  // The request to move: asks before a running boss, limit or dungeon fight is given up.
  void ChangeMap(int32_t id);
  // The move itself, by the map's type, and the map reports.
  void IntoMap(int32_t id);
  void ReliveToMap() { ChangeMap(back_id); }
  // The map of id; none when the table has no such id. A table row missing from the list is
  // added to it when it is a normal or boss map.
  std::shared_ptr<MapVo> GetData(int32_t id);
  static Row<Base_map> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::mapDic, id, true); }
  // The current map's type; 0 without a current map.
  int32_t CurrentType() const;
  // The next opponent on the current map; none without a current map or monster.
  std::shared_ptr<MonVo> NewMon();
  // The current map's boss; none without a current map.
  std::shared_ptr<MonVo> NewBoss();
  // The maps of a type in list order; boss maps 60 or more levels below the hero are left out.
  std::vector<std::shared_ptr<MapVo>> MapList(int32_t type) const;
  // Used by the save reader.
  void UpdateFtime(int32_t id, int32_t ftime, int32_t pass);
  // A boss kill on the current map: its boss is gone until now + btime.
  void KillMon(std::shared_ptr<BattleUnit> unit);
  void CountBossNum();
  void CountNewNum();
  // Moves to the current map's next stage, when it has one.
  void PassMap();
  // The boss respawn check of the one-second tick.
  void OnTimer();

 private:
  friend class Singleton<MapModel>;
  MapModel();
  // Boss maps this far below the hero neither respawn, count nor show.
  static bool BossTooLow(const MapVo& m);
};
