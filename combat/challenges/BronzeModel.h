#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/fight/BattleUnit.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/economy/GoodsVo.h"

// The bronze ladder's built-in rewards and strength curve.
class Data_Bronze : public Singleton<Data_Bronze> {
 public:
  static constexpr int32_t POWER = 8000;
  static constexpr int32_t EX_LEVEL = 10;
  MixList a1;  // paid by every win, times the level
  MixList ex1;  // every fifth level that is not a tenth
  MixList ex2;  // every tenth level
  std::vector<int32_t> PREVIEW;

  // The strength factor of a level in single precision. Levels from 1000 on continue the curve
  // of the last band; the factor never exceeds the largest finite float.
  static float Rate(int32_t level);
  // Rate(level - 1) x POWER to the nearest integer, limited to the 64-bit range.
  static int64_t Power(int32_t level);

 private:
  friend class Singleton<Data_Bronze>;
  Data_Bronze();
};

// The bronze ladder for teams of three monsters. Nothing in play starts it: its level stays 1,
// is saved and is read by the task and welcome-activity conditions.
class BronzeModel : public Singleton<BronzeModel> {
 public:
  static constexpr int32_t max_level = 1000;
  static constexpr int32_t SCENE_ID = 800;
  static constexpr int32_t MAX_LEVEL = 1000;
  static constexpr int32_t BossIds[] = {801, 802, 803, 804, 805, 806, 807};

  JXEventType<> event_update;
  JXEventType<std::string> event_updateStr;
  int32_t bronzeLevel = 1;
  std::vector<std::shared_ptr<BattleUnit>> mons;  // the enemy team
  std::map<int32_t, int32_t> battleRecord;  // level to the time of its first win

  void StartChallenge();
  void InitMons();
  void BattleWin();
  void BattleRaid();
  MixList GetRewardNormal() const;
  MixList GetRewardEX() const;
  int64_t Power() const { return Data_Bronze::Power(bronzeLevel); }
  void ShowMessage(const std::string& msg) { event_updateStr.Invoke(msg); }

 private:
  friend class Singleton<BronzeModel>;
  BronzeModel() = default;
};
