/*
 * Tracks the state of each map and moves the player between them. Unlocks come from hero levels,
 * bosses return by ftime on the one-second tick, and a kill starts that wait again. Moves go
 * through ChangeMap, which may ask first, to IntoMap, which tests the entry rules, sets currentVo
 * and raises event_change. NewMon, NewBoss, KillMon and PassMap work on currentVo, so it has to be
 * set before they do anything.
 */
#include "combat/stages/MapModel.h"

#include <algorithm>

#include "combat/challenges/BossModel.h"
#include "combat/challenges/DunMysteryModel.h"
#include "combat/challenges/DungeonModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/fight/BattleUnit.h"
#include "combat/fight/GamePlayModel.h"
#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"

MapModel::MapModel() : back_id(default_id) {
  list.reserve(ConfigData::mapDic.size());
  for (const auto& [id, row] : ConfigData::mapDic) list.push_back(std::make_shared<MapVo>(id));
  event_updateList.Invoke();
}

void MapModel::Init() {
  // Each handler is removed before it is added, so a repeated Init does not subscribe it a second
  // time.
  HeroModel::event_LevelUp.Remove(this, &MapModel::RoleLevelUp);
  HeroModel::event_LevelUp.Add(this, &MapModel::RoleLevelUp);
  GamePlayModel::event_kill_mon.Remove(this, &MapModel::KillMon);
  GamePlayModel::event_kill_mon.Add(this, &MapModel::KillMon);
  auto timer = TimerModel::Ist().Timer(1000);
  timer->Event_Time.Remove(this, &MapModel::OnTimer);
  timer->Event_Time.Add(this, &MapModel::OnTimer);
}

void MapModel::StartGame() {
  // Has to come before ChangeMap, since IntoMap refuses a map that is still locked.
  UpdateMapActive(false);
  if (auto_id == 0 || auto_id < default_id) auto_id = std::min(default_id, MAX_MAP_ID);
  ChangeMap(default_id);
}

void MapModel::UpdateMapActive(bool tipEvent) {
  const int32_t heroLevel = HeroModel::HeroLevel();
  bool normal = false;
  for (size_t i = 0; i < list.size(); ++i) {  // a handler may add a map to the list
    // The copy keeps the map valid when a handler makes the list reallocate.
    std::shared_ptr<MapVo> m = list[i];
    if (m->isActive != 0 || m->basic->level > heroLevel) continue;
    m->isActive = 1;
    m->isNew = tipEvent;
    event_updateVo.Invoke(m);
    if (m->Type() == MAP_TYPE::normal) normal = true;
  }
  if (normal) CountNewNum();
}

void MapModel::ChangeMap(int32_t id) {
  if (!currentVo || GamePlayModel::Ist().state == PLAY_STATE::stop) {
    IntoMap(id);
    return;
  }
  const char* question = nullptr;
  switch (currentVo->Type()) {
    case MAP_TYPE::boss: question = "当前正在挑战BOSS中，是否放弃挑战？"; break;
    case MAP_TYPE::limit:
    case MAP_TYPE::dungeon: question = "当前正在挑战副本中，是否放弃挑战？"; break;
    default: IntoMap(id); return;
  }
  // Added before Show so that no answer is missed; id is captured by value because the answer may
  // come after this call has returned.
  Alert::event_onclick.Add([this, id](AlertType answer) {
    if (answer == AlertType::yes) IntoMap(id);
  });
  Alert::Show(question, "是", "否");
}

void MapModel::IntoMap(int32_t id) {
  // Re-entering the current map does nothing: no event and no task report.
  if (currentVo && currentVo->id == id) return;
  std::shared_ptr<MapVo> m = GetData(id);
  if (!m) return;
  if (m->isActive == 0) {
    if (HeroModel::HeroLevel() < m->basic->level) MessageModel::Show("等级不足");
    return;
  }
  const MAP_TYPE type = m->Type();
  switch (type) {
    case MAP_TYPE::normal: {
      const bool wasNew = m->isNew;
      m->isNew = false;
      // Counts after the flag is cleared, so the number sent leaves this map out.
      if (wasNew) CountNewNum();
      currentVo = m;
      // Set for normal maps only, which lets ReliveToMap lead out of a boss or dungeon.
      back_id = id;
      event_change.Invoke();
      break;
    }
    case MAP_TYPE::boss:
      if (BossModel::num <= 0) {
        MessageModel::Show("挑战次数不足");
        return;
      }
      if (m->bossState == 1) {
        currentVo = m;
        event_change.Invoke();
      }
      break;
    case MAP_TYPE::vip:
      if (VipModel::Ist().boss_num <= 0) {
        MessageModel::Show("挑战次数不足");
        return;
      }
      // A vip map needs an attempt left and is then entered like the kinds below.
      [[fallthrough]];
    case MAP_TYPE::limit:
    case MAP_TYPE::dungeon:
    case MAP_TYPE::arena:
    case MAP_TYPE::dun_mystery:
    case MAP_TYPE::dun_dragon:
      currentVo = m;
      event_change.Invoke();
      break;
    default: MessageModel::Show("未知类型场景"); break;
  }
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::map, id);
  if (type == MAP_TYPE::normal) {
    TaskModel::Ist().TaskCond(TASK_COND_TYPE::pass, m->basic->level);
    if (ActivityModel::wlc_activity > 0 && ActivityModel::wlc_day <= 7)
      ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::stage, m->basic->level);
  }
}

std::shared_ptr<MapVo> MapModel::GetData(int32_t id) {
  for (const auto& m : list)
    if (m->id == id) return m;
  Row<Base_map> row = ConfigData::GetBasic(ConfigData::mapDic, id, false);
  if (!row) return nullptr;
  auto m = std::make_shared<MapVo>(id);
  const auto type = static_cast<MAP_TYPE>(row->type);
  // A missing map of another type is not kept: each call builds a new one, locked and with no
  // state from before.
  if (type == MAP_TYPE::normal || type == MAP_TYPE::boss) list.push_back(m);
  return m;
}

int32_t MapModel::CurrentType() const { return currentVo ? currentVo->basic->type : 0; }

std::shared_ptr<MonVo> MapModel::NewMon() {
  if (!currentVo) return nullptr;
  // Limit, dungeon and mystery fights use the opponent held by their own model; other maps make a
  // new one from a random entry of the row.
  switch (currentVo->Type()) {
    case MAP_TYPE::limit: return LimitModel::Ist().mon;
    case MAP_TYPE::dungeon: return DungeonModel::Ist().mon;
    case MAP_TYPE::dun_mystery: return DunMysteryModel::Ist().mon;
    default: break;
  }
  const std::vector<int32_t>& mons = currentVo->basic->mons;
  if (mons.empty()) return nullptr;
  const int32_t r = engine::Random::Range(0, static_cast<int32_t>(mons.size()));
  if (r < 0 || static_cast<size_t>(r) >= mons.size()) return nullptr;
  return std::make_shared<MonVo>(mons[static_cast<size_t>(r)]);
}

std::shared_ptr<MonVo> MapModel::NewBoss() {
  if (!currentVo) return nullptr;
  return std::make_shared<MonVo>(currentVo->basic->boss);
}

bool MapModel::BossTooLow(const MapVo& m) {
  // A hero of level 100 leaves out bosses up to level 40 and keeps level 41. The 64-bit
  // subtraction cannot overflow.
  return int64_t{m.basic->level} <= int64_t{HeroModel::HeroLevel()} - MAX_MIN_LV;
}

std::vector<std::shared_ptr<MapVo>> MapModel::MapList(int32_t type) const {
  std::vector<std::shared_ptr<MapVo>> out;
  for (const auto& m : list) {
    if (m->basic->type != type) continue;
    if (type == static_cast<int32_t>(MAP_TYPE::boss) && BossTooLow(*m)) continue;
    out.push_back(m);
  }
  return out;
}

// Leaves bossState to OnTimer, which compares ftime with the clock.
void MapModel::UpdateFtime(int32_t id, int32_t ftime, int32_t pass) {
  for (const auto& m : list) {
    if (m->id != id) continue;
    m->ftime = ftime;
    m->pass = pass;
    return;
  }
}

void MapModel::KillMon(std::shared_ptr<BattleUnit> unit) {
  if (!unit || unit->type != 3 || !currentVo) return;
  currentVo->bossState = 0;
  // Killed at second 1000 with btime 300, the boss may return from 1300. The sum is taken in 64
  // bits and clamped, so it cannot wrap.
  const int64_t back = int64_t{TimerModel::NowTime()} + currentVo->basic->btime;
  currentVo->ftime = static_cast<int32_t>(std::clamp<int64_t>(back, INT32_MIN, INT32_MAX));
  currentVo->pass = 1;
  CountBossNum();
}

void MapModel::CountBossNum() {
  int32_t n = 0;
  for (const auto& m : list)
    if (m->isActive != 0 && m->bossState > 0 && !BossTooLow(*m)) ++n;
  event_bossCome.Invoke(n);
}

void MapModel::CountNewNum() {
  int32_t n = 0;
  for (const auto& m : list)
    if (m->Type() == MAP_TYPE::normal && m->isNew) ++n;
  event_newmap.Invoke(n);
}

void MapModel::PassMap() {
  // Goes through ChangeMap, so a running boss or dungeon fight is asked about first.
  if (currentVo && currentVo->basic->next != 0) ChangeMap(currentVo->basic->next);
}

void MapModel::OnTimer() {
  const int32_t now = TimerModel::NowTime();
  bool came = false;
  // By index: a handler of event_updateVo may add a map to the list.
  for (size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<MapVo> m = list[i];
    if (m->isActive == 0 || m->Type() != MAP_TYPE::boss || m->bossState != 0) continue;
    // A fresh map has ftime 0, so its boss appears at the first tick after the unlock unless it is
    // too low.
    if (BossTooLow(*m) || m->ftime > now) continue;
    m->bossState = 1;
    event_updateVo.Invoke(m);
    came = true;
  }
  if (came) CountBossNum();
}
