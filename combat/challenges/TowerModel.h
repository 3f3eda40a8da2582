#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "combat/fight/MonVo.h"
#include "combat/fight/RandomList.h"
#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/economy/GoodsVo.h"

class MapVo;

// The tower: a climb of floors fought as team battles against one monster a floor, a pot of
// unclaimed rewards filled by the floors won, and one reset a day that drops the floor to three
// quarters and pays the floors up to it into the pot again. Its daily refresh runs on the shared
// one-second timer from the model's creation on.
class TowerModel : public Singleton<TowerModel> {
 public:
  static constexpr int32_t SCENE_ID = 1101;  // the tower's map
  static constexpr int32_t MAX_LEVEL = 200;
  static constexpr std::array<int32_t, 5> MonIds = {401, 402, 403, 404, 405};  // a floor's monster, in a cycle

  static inline JXEventType<> Event_DataChange;  // after every change the tower entry shows
  static inline int32_t max_level = MAX_LEVEL;  // challenges stop at this floor
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    Event_DataChange.Clear();
    max_level = MAX_LEVEL;
  });

  int32_t reset_num = 0;  // resets left today: 0 or 1
  int32_t ts = 0;  // the day of the last daily refresh; 0 in a new game
  int32_t towerLevel = 1;  // the floor to challenge next
  int32_t ex_reward = 0;  // kept in the save; nothing else uses it
  std::shared_ptr<MapVo> towerMap;  // made at creation; nothing reads it
  std::shared_ptr<MonVo> mon;  // the monster of the next challenge
  GoodsVoList rewards;  // the pot: one stack per goods id, in the order the ids first came
  RandomList randomList;  // a fresh one for every drawn reward

  int64_t Power() const;
  // A team battle for the current floor; at the last floor the alert "已经达到最高关数！".
  void StartChallenge();
  void InitMonData();
  // The monster of the current floor: MonIds[(towerLevel - 1) mod 5], the modulus taken
  // non-negative so that any floor names one of the five.
  int32_t SceneMonsterTeamId() const;
  // Credits the floor just won: its rewards into the pot, the next floor, the task report and a
  // save. Nothing at the last floor, so the climb never passes it.
  void BattleWin();
  // One stack into the pot: the entry of its id grows, or a copy is appended.
  void AddReward(const GoodsVo& data);
  // Pays the whole pot into the wallet and the bag, empties it and shows the reward popup.
  void RewardGoods();
  // The daily reset (after the player confirmed): the floor drops to three quarters and the
  // floors up to it pay into the pot again.
  void ResetNum();
  // The rewards of floors 1 to level into the pot; an empty list.
  MixList GetRewardReset(int32_t level);
  // The daily refresh of the one-second tick: one reset on each new day but the first.
  void DailyRefresh();

 private:
  friend class Singleton<TowerModel>;
  TowerModel();
  // The rewards of one floor won: the a1 entries, and on a fifth floor one drawn a2 entry or,
  // on a twentieth, the ex entries.
  void PayFloor(int32_t floor);
};
