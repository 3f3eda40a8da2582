/*
 * Runs a ladder of battles against three monsters, with strength and rewards both derived from the
 * current level. StartChallenge builds the enemy team for that level; BattleWin pays for it,
 * records it and only then moves up. BattleRaid pays the normal reward again and leaves the level
 * alone. Data_Bronze::Rate feeds both the monster scaling and the power figure.
 */
#include "combat/challenges/BronzeModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "combat/challenges/ChallengeRewards.h"
#include "combat/challenges/ScaledMon.h"
#include "combat/fight/GamePlayModel.h"
#include "combat/fight/MonVo.h"
#include "framework/core/TimerModel.h"
#include "growth/hero/FloatRound.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
float Pow(float base, int32_t e) { return std::pow(base, static_cast<float>(e)); }

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

Data_Bronze::Data_Bronze()
    : a1{GoodsEntry(2, 100000), GoodsEntry(18, 100), GoodsEntry(12, 200)},
      ex1{GoodsEntry(22, 10), GoodsEntry(13, 1), GoodsEntry(23, 5)},
      ex2{GoodsEntry(101, 5), GoodsEntry(13, 2), GoodsEntry(19, 1)},
      PREVIEW{2, 18, 12, 22, 13, 23, 101, 19} {}

float Data_Bronze::Rate(int32_t level) {
  float r;
  // Up to level 200 each scale is the value the band before reaches at the boundary, so the curve
  // joins up: 1.3 to the 20th is about 190.05, the scale used from level 20. Changing a base means
  // recomputing the scales after it.
  if (level < 20) r = Pow(1.3f, level);
  else if (level < 50) r = Pow(1.1f, level - 20) * 190.0495f;
  else if (level < 100) r = Pow(1.05f, level - 50) * 3316.2522f;
  else if (level < 200) r = Pow(1.03f, level - 100) * 38028.703f;
  else if (level < 500) r = Pow(1.01f, level - 200) * 730857.6f;
  else r = Pow(1.005f, level - 500) * 5346957.0f;
  // At very high levels the power overflows to infinity; this brings it back to a finite factor.
  return std::min(r, FLT_MAX);
}

int64_t Data_Bronze::Power(int32_t level) {
  // The lowest level is kept as it is, since subtracting from it would overflow. Level 1 uses
  // Rate(0) = 1 and gives 8000.
  const int32_t prev = level > INT32_MIN ? level - 1 : level;
  return RoundToInt64(Rate(prev) * static_cast<float>(POWER));
}

void BronzeModel::StartChallenge() {
  InitMons();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::map, SCENE_ID);
}

void BronzeModel::InitMons() {
  mons.clear();
  constexpr int64_t n = 5;
  // Rotates through the first five ids: level 1 gives index 0, level 5 index 4, level 6 index 0
  // again. Adding n keeps the index valid below level 1, so level 0 gives 4.
  const int64_t first = ((static_cast<int64_t>(bronzeLevel) - 1) % n + n) % n;
  const float rate = Data_Bronze::Rate(bronzeLevel);
  // Negative below level 400: level 1 gives -7980, level 400 gives 0, level 500 gives 2000.
  const int64_t raise = static_cast<int64_t>(bronzeLevel) * 20 - 8000;
  for (int32_t id : {BossIds[first], BossIds[5], BossIds[6]}) {
    MonVo mon(id);
    ScaleByRate(mon, rate);
    mon.hit = Clamp32(mon.hit + raise);
    mon.dge = Clamp32(mon.dge + raise);
    auto unit = GamePlayModel::CreateUnit(mon);
    // Only the current health is cut, not the maximum, and it stops at 0.
    if (mon.basic && mon.basic->cut_hp > 0) unit->hp = std::max<int64_t>(0, unit->mhp - mon.basic->cut_hp);
    mons.push_back(unit);
  }
}

MixList BronzeModel::GetRewardNormal() const { return TimesCounts(Data_Bronze::Ist().a1, bronzeLevel); }

MixList BronzeModel::GetRewardEX() const {
  // Tenths are tested first because they are also multiples of five. Level 20 pays ex2 twice;
  // level 25 pays ex1 three times (25 / 10 + 1).
  if (bronzeLevel % 10 == 0) return TimesCounts(Data_Bronze::Ist().ex2, bronzeLevel / 10);
  if (bronzeLevel % 5 == 0) return TimesCounts(Data_Bronze::Ist().ex1, bronzeLevel / 10 + 1);
  return {};
}

void BronzeModel::BattleWin() {
  MixList rewards = GetRewardNormal();
  for (auto& e : GetRewardEX()) rewards.push_back(e);
  PayRewards(rewards, "挑战成功");
  // Must precede the level increase, or the time would be filed under the next level. try_emplace
  // keeps an earlier time if the level already has one.
  battleRecord.try_emplace(bronzeLevel, TimerModel::NowTime());
  if (bronzeLevel < INT32_MAX) bronzeLevel += 1;
  event_update.Invoke();
  SaveDataModel::SaveGame();
}

void BronzeModel::BattleRaid() {
  PayRewards(GetRewardNormal(), "扫荡完成");
  if (ActivityModel::wlc_activity > 0 && ActivityModel::wlc_day <= 7)
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::bronze, bronzeLevel);
}
