/*
 * Drives an endless-curve ladder around limitLevel, the level to fight next. StartChallenge picks
 * a monster by level, scales it with Data_Limit::Rate and enters the map; BattleWin pays, records
 * and then moves up one level. WeekCheck, on the one-second timer, grants the chance that ResetNum
 * spends to go down ten levels for a payout.
 */
#include "combat/challenges/LimitModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <string>

#include "combat/challenges/ChallengeRewards.h"
#include "combat/challenges/ScaledMon.h"
#include "combat/stages/MapModel.h"
#include "framework/core/TimerModel.h"
#include "growth/hero/FloatRound.h"
#include "liveops/activity/ActivityModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
constexpr int32_t kGoodsIron = 12;
constexpr int32_t kGoodsLimitEx = 20;

float Pow(float base, int32_t e) { return std::pow(base, static_cast<float>(e)); }

}  // namespace

Data_Limit::Data_Limit()
    : normal{GoodsEntry(kGoodsIron, 10)}, normal5{GoodsEntry(kGoodsLimitEx, 2)}, PREVIEW{kGoodsIron, kGoodsLimitEx} {}

// Each band's constant is the curve's value where the band starts, so the bands join without a
// jump: 1.3 to the 20th is about 190.05, and level 25 gives 1.1 to the 5th times that, about 306.
// From 200 on both powers grow, about 2.01 percent a level.
float Data_Limit::Rate(int32_t level) {
  float r;
  if (level < 20) r = Pow(1.3f, level);
  else if (level < 40) r = Pow(1.1f, level - 20) * 190.0495f;
  else if (level < 60) r = Pow(1.05f, level - 40) * 1278.5586f;
  else if (level < 80) r = Pow(1.03f, level - 60) * 3392.3936f;
  else if (level < 100) r = Pow(1.02f, level - 80) * 6127.0366f;
  else if (level < 200) r = Pow(1.01f, level - 100) * 9104.451f;
  else r = (Pow(1.01f, level - 100) * 9104.451f) * Pow(1.01f, level - 200);
  // Turns an infinite result into the largest finite float.
  return std::min(r, FLT_MAX);
}

int64_t Data_Limit::Power(int32_t level) {
  // Level 1 uses Rate(0) = 1 and gives 8000, level 2 gives 10400. The test keeps the subtraction
  // from overflowing at the lowest int.
  const int32_t prev = level > INT32_MIN ? level - 1 : level;
  return RoundToInt64(Rate(prev) * static_cast<float>(POWER));
}

LimitModel::LimitModel() { TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &LimitModel::WeekCheck); }

int32_t LimitModel::SceneMonsterTeamId() const {
  constexpr int64_t n = std::size(MonIds);
  // The five monsters repeat: level 1 gives 401, level 5 gives 405, level 6 gives 401 again.
  // Adding n before the second remainder keeps the index in range for levels below 1.
  const int64_t i = ((static_cast<int64_t>(limitLevel) - 1) % n + n) % n;
  return MonIds[i];
}

// The map entry reports the map condition 400 itself, so the start does not report it again.
void LimitModel::StartChallenge() { InitMons(); }

void LimitModel::InitMons() {
  mon = std::make_shared<MonVo>(SceneMonsterTeamId());
  const float rate = Data_Limit::Rate(limitLevel);
  ScaleByRate(*mon, rate);
  // Grows linearly and is set after the scaling, so the rate does not touch it: level 50 gives
  // 1000.
  const int32_t hit = static_cast<int32_t>(std::clamp<int64_t>(int64_t{limitLevel} * 20, INT32_MIN, INT32_MAX));
  mon->hit = mon->dge = hit;
  MapModel::Ist().ChangeMap(SCENE_ID);
}

void LimitModel::BattleWin() {
  MixList rewards = GetRewardNormal(1);
  // Up to the increment below, limitLevel is still the level just won; the reward, the record and
  // the activity task all depend on that.
  if (limitLevel % 5 == 0)
    for (auto& e : GetRewardEX(1)) rewards.push_back(e);
  PayRewards(rewards, "挑战成功");
  // Leaves an existing entry alone, so winning a level again after a step back keeps the first
  // time.
  battleRecord.try_emplace(limitLevel, TimerModel::NowTime());
  if (ActivityModel::wlc_activity > 0 && ActivityModel::wlc_day <= 7)
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::limit, limitLevel);
  if (limitLevel < INT32_MAX) limitLevel += 1;
  event_update.Invoke();
  event_battle_win.Invoke();
  SaveDataModel::SaveGame();
}

void LimitModel::WeekCheck() {
  const int32_t week = TimerModel::Week();
  if (ts >= week) return;
  // Set rather than added, so unused chances do not pile up. The very first check, with ts still
  // 0, grants none.
  reset_num = ts != 0 ? 1 : 0;
  ts = week;
  event_update.Invoke();
}

// Does not test reset_num itself; the caller does that first. From level 25 it goes to 15 and pays
// 15 normal rewards and 3 extra ones. From level 11 or below it ends at level 1 and pays nothing.
void LimitModel::ResetNum() {
  if (limitLevel > STEP_BACK) {
    limitLevel -= STEP_BACK;
    if (limitLevel >= 2) PayRewards(GetRewardReset(limitLevel), "重置完成");
  } else {
    limitLevel = 1;
  }
  reset_num = 0;
  event_update.Invoke();
  SaveDataModel::SaveNow();
}

MixList LimitModel::GetRewardNormal(int32_t num) { return TimesCounts(Data_Limit::Ist().normal, num); }

MixList LimitModel::GetRewardEX(int32_t num) { return TimesCounts(Data_Limit::Ist().normal5, num); }

MixList LimitModel::GetRewardReset(int32_t level) {
  MixList out = GetRewardNormal(level);
  if (level >= 5)
    for (auto& e : GetRewardEX(level / 5)) out.push_back(e);
  return out;
}
