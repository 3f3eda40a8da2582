#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "combat/fight/MonVo.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/economy/GoodsVo.h"

// The limit challenge's built-in rewards and strength curve.
class Data_Limit : public Singleton<Data_Limit> {
 public:
  static constexpr int32_t POWER = 8000;  // the recommended power of the first level
  static constexpr int32_t EX_LEVEL = 10;
  MixList normal;  // paid by every win
  MixList normal5;  // paid on top by every fifth level
  std::vector<int32_t> PREVIEW;

  // The strength factor of a level in single precision. Levels from 500 on continue the curve
  // of the last band; the factor never exceeds the largest finite float.
  static float Rate(int32_t level);
  // The power needed for a level: Rate(level - 1) x POWER to the nearest integer, a half to the
  // even neighbour; limited to the 64-bit range.
  static int64_t Power(int32_t level);

 private:
  friend class Singleton<Data_Limit>;
  Data_Limit();
};

// The limit ladder: the level to fight next, its monster, the rewards of a win and the weekly
// step back of ten levels.
class LimitModel : public Singleton<LimitModel> {
 public:
  static constexpr int32_t MAX_LEVEL = 500;
  static constexpr int32_t SCENE_ID = 400;
  static constexpr int32_t STEP_BACK = 10;  // levels a step back goes down
  static constexpr int32_t MonIds[] = {401, 402, 403, 404, 405};

  JXEventType<> event_update;  // the level or the chance changed
  JXEventType<> event_battle_win;  // after each win
  int32_t limitLevel = 1;  // the level to fight next
  int32_t reset_num = 0;  // step-back chances left: 0 or 1
  int32_t ts = 0;  // Monday of the week of the last weekly check; 0 before the first
  std::map<int32_t, int32_t> battleRecord;  // level to the time of its first win
  std::shared_ptr<MonVo> mon;  // the monster of the current challenge

  // Prepares the monster of the level and enters the limit map, which reports the map entry.
  void StartChallenge();
  void InitMons();
  // A won fight on its map, before the fight returns to the previous map.
  void BattleWin();
  // The weekly step back.
  void ResetNum();
  // The weekly chance, every second.
  void WeekCheck();
  int64_t Power() const { return Data_Limit::Power(limitLevel); }
  int32_t SceneMonsterTeamId() const;

  static MixList GetRewardNormal(int32_t num);
  static MixList GetRewardEX(int32_t num);
  static MixList GetRewardReset(int32_t level);

 private:
  friend class Singleton<LimitModel>;
  LimitModel();
};
