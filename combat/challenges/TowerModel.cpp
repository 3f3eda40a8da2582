/*
 * Runs the tower's climb. StartChallenge builds the floor's monster and hands it to the team
 * battle; BattleWin pays the floor and moves towerLevel on. PayFloor serves both wins and the
 * reset, filling the pot through AddReward. Winning, claiming and resetting each change the state
 * first, then raise Event_DataChange, then save.
 */
#include "combat/challenges/TowerModel.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "combat/challenges/AdventureManager.h"
#include "combat/challenges/Data_Tower.h"
#include "combat/challenges/ScaledMon.h"
#include "combat/stages/MapModel.h"
#include "combat/stages/MapVo.h"
#include "combat/team_battle/AdventureModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/Amount.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
// A stat of the floor's monster: the row's value times the floor's factor in single precision,
// clamped to the field's range on the way to an integer.
int32_t Scale32(int32_t value, float r) { return RoundToInt32(r * static_cast<float>(value)); }
int64_t Scale64(int64_t value, float r) { return RoundToInt64(r * static_cast<float>(value)); }

// n x floor for the accuracy and toughness of a floor, within the 32-bit range.
int32_t PerFloor(int64_t n, int32_t floor) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(n * floor, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

TowerModel::TowerModel() : towerMap(std::make_shared<MapVo>(SCENE_ID)) {
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &TowerModel::DailyRefresh);
}

void TowerModel::DailyRefresh() {
  const int32_t today = TimerModel::Today();
  if (ts >= today) return;
  // Reads the old ts, so it must stay before the assignment below: ts 0 gives no reset, a later
  // day gives one, and unused resets do not add up.
  reset_num = ts != 0 ? 1 : 0;
  ts = today;
  Event_DataChange.Invoke();
}

int64_t TowerModel::Power() const { return Data_Tower::Power(towerLevel); }

int32_t TowerModel::SceneMonsterTeamId() const {
  const int64_t n = static_cast<int64_t>(MonIds.size());
  // Floor 1 gives index 0 and monster 401, floor 6 starts over at 401, and floor 0 gives (-1 + 5)
  // % 5 = 4, monster 405.
  const int64_t i = ((int64_t{towerLevel} - 1) % n + n) % n;
  return MonIds[static_cast<size_t>(i)];
}

void TowerModel::InitMonData() {
  const int32_t f = towerLevel;
  // A new monster for each challenge keeps the factor from being applied twice to the same stats.
  mon = std::make_shared<MonVo>(SceneMonsterTeamId());
  const float r = Data_Tower::Rate(f);
  mon->atk = Scale32(mon->atk, r);
  mon->def = Scale32(mon->def, r);
  mon->mhp = Scale64(mon->mhp, r);
  mon->hit = mon->dge = PerFloor(20, f);
  mon->crit = mon->ten = PerFloor(40, f);
  LogMonPower(*mon);
}

void TowerModel::StartChallenge() {
  if (towerLevel >= max_level) {
    Alert::Show("已经达到最高关数！");
    return;
  }
  InitMonData();
  std::shared_ptr<MapVo> map = MapModel::Ist().GetData(SCENE_ID);
  AdventureModel& team = AdventureModel::Ist();  // made first, so that it hears the hero join
  HeroModel::Ist().JoinAdventure();
  team.SetMonsters({mon});
  // The playback listens for the state change only while shown.
  AdventureManager::Ist().OpenDungeonBattlePlay();
  team.IntoDungeonBattle(map);
}

void TowerModel::PayFloor(int32_t floor) {
  const Data_Tower& data = Data_Tower::Ist();
  for (const auto& e : data.a1) AddReward(*e->gvo);
  // Floor 7 pays only the a1 entries, floor 15 adds one drawn a2 entry, and floor 40 adds all ex
  // entries instead of a draw.
  if (floor % 5 != 0) return;
  if (floor % 20 != 0) {
    randomList = RandomList();
    AddReward(*data.a2[static_cast<size_t>(randomList.Range(0, static_cast<int32_t>(data.a2.size())))]->gvo);
  } else {
    for (const auto& e : data.ex) AddReward(*e->gvo);
  }
}

void TowerModel::BattleWin() {
  const int32_t f = towerLevel;
  if (f >= max_level) return;
  // Paid by the number of the floor won, before towerLevel moves on; the task report below gets
  // the new number.
  PayFloor(f);
  towerLevel = f + 1;
  Event_DataChange.Invoke();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::tower, towerLevel);
  SaveDataModel::SaveNow();
}

void TowerModel::AddReward(const GoodsVo& data) {
  for (const auto& r : rewards) {
    if (r->id == data.id) {
      r->num = amount::Gain(r->num, data.num);
      return;
    }
  }
  // The pot gets a GoodsVo of its own, so later growth does not change the table entry passed in.
  rewards.push_back(std::make_shared<GoodsVo>(data.id, data.num));
}

void TowerModel::RewardGoods() {
  MixList list;
  list.reserve(rewards.size());
  for (const auto& r : rewards)
    list.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(r->id, r->num)));
  GoodsModel::Ist().AddList(list);
  rewards.clear();
  Event_DataChange.Invoke();
  SaveDataModel::SaveNow();
  Reward::Show("领取爬塔累计奖励", list, "确定", true);
}

void TowerModel::ResetNum() {
  const int64_t f = towerLevel;
  if (f <= 1) {
    towerLevel = 1;
  } else {
    towerLevel = static_cast<int32_t>(3 * f / 4);
    // Holds when the new floor is at least 2: floor 100 drops to 75 and pays floors 1 to 75, while
    // floor 2 drops to 1 and pays nothing.
    if (3 * f >= 8) {
      GetRewardReset(towerLevel);
      MessageModel::Show("重置完成");
    }
  }
  reset_num = 0;
  Event_DataChange.Invoke();
  SaveDataModel::SaveNow();
}

MixList TowerModel::GetRewardReset(int32_t level) {
  // The 64-bit counter can pass the largest 32-bit level, so the loop ends there too.
  for (int64_t floor = 1; floor <= level; ++floor) PayFloor(static_cast<int32_t>(floor));
  return {};
}
