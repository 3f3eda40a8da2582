/*
 * Keeps one shared DungeonVo per dungeon type and carries a fight from entry to reward.
 * IntoDungeon checks the state, stores it in currentVo with its monster in mon, and changes the
 * map; BattleWin pays, may raise the tier, uses an attempt and clears both again. OnTimer gives
 * attempts back one by one. Changes to a state are made in place, so holders of the pointer see
 * them, and event_updateVo prompts the redraw.
 */
#include "combat/challenges/DungeonModel.h"

#include <algorithm>
#include <limits>

#include "combat/challenges/ScaledMon.h"
#include "combat/stages/MapModel.h"
#include "engine/Random.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
constexpr int32_t kGoodsGold = 2;
constexpr int32_t kGoodsExp = 4;

// The 64-bit second operand makes the sum 64-bit, so it is clamped to the 32-bit range instead of
// overflowing.
int32_t AddClamped(int32_t a, int64_t b) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(a + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::shared_ptr<MixVo> Goods(int32_t id, int64_t num) {
  return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num));
}

// One weighted draw over rows [weight, goods id, least, most]; null when nothing is drawn.
std::shared_ptr<MixVo> Draw(const std::vector<std::vector<int32_t>>& rows) {
  int64_t total = 0;
  for (const auto& row : rows)
    if (!row.empty()) total += row[0];
  if (total <= 0) return nullptr;
  // The upper bound is exclusive. With weights 30 and 70 the roll is 0 to 99; a roll of 45 passes
  // the first row (30) and stops at the second (100).
  const int32_t roll = engine::Random::Range(0, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
  int64_t sum = 0;
  for (const auto& row : rows) {
    if (row.empty()) continue;
    sum += row[0];
    // A row shorter than four values still takes its share of the roll, but the draw then falls to
    // the next complete row, or to null if none follows.
    if (sum > roll && row.size() >= 4) {
      const int32_t least = row[2];
      const int32_t most = std::max(row[2], row[3]);
      // Adding 1 makes the upper count inclusive; the largest int is handled apart because the
      // addition would overflow.
      const int32_t count = most == std::numeric_limits<int32_t>::max() ? most : engine::Random::Range(least, most + 1);
      return Goods(row[1], count);
    }
  }
  return nullptr;
}
}  // namespace

// Changes the tier only; num and ts stay as they are.
void DungeonVo::Config(int32_t t, int32_t lv) {
  type = t;
  level = lv;
  basic = DungeonModel::GetBasic(t, lv);
  // At the top tier this finds the current row again: with tiers 10, 20 and 30, a state at 30 asks
  // for 40 and gets 30.
  next = DungeonModel::GetBasic(t, AddClamped(lv, 10));
}

Row<Base_dungeon> DungeonModel::GetBasic(int32_t type, int32_t level) {
  const RowList<Base_dungeon>& rows = ConfigData::GetList(ConfigData::dungeonDic, type);
  if (rows.empty()) return std::make_shared<const Base_dungeon>();
  Row<Base_dungeon> taken = rows.front();
  // The search climbs from the first row, so the type's lowest tier has to come first; the others
  // may be in any order.
  for (size_t i = 1; i < rows.size(); ++i)
    if (rows[i]->level <= level && rows[i]->level >= taken->level) taken = rows[i];
  return taken;
}

DungeonModel::Vo DungeonModel::GetDungeon(DUNGEON_ID id) {
  const int32_t type = static_cast<int32_t>(id);
  for (const Vo& vo : list)
    if (vo->type == type) return vo;
  // Tier 10 serves to find the type's map, whose own level then becomes the starting tier. Without
  // map data the state stays at 10.
  auto vo = std::make_shared<DungeonVo>(type, 10);
  if (auto map = MapModel::Ist().GetData(vo->basic->mapid)) vo->Config(type, map->basic->level);
  // Filled after Config, since the maximum belongs to the final tier's row.
  vo->num = vo->basic->maxnum;
  list.push_back(vo);
  return vo;
}

void DungeonModel::Init() {
  // A second call must not subscribe again, or each tick would refill twice.
  if (subscribed_) return;
  subscribed_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &DungeonModel::OnTimer);
}

void DungeonModel::OnTimer() {
  const int32_t now = TimerModel::NowTime();
  for (const Vo& vo : list) {
    if (now < vo->ts || vo->num >= vo->basic->maxnum) continue;
    vo->num += 1;
    // Counted on from the old due time, not from now, so time away is made up one attempt per
    // tick. With 600 seconds per attempt, a ts of 1000 and the clock at 2300, three ticks give
    // three attempts and move ts to 2800, unless the maximum is reached sooner.
    vo->ts = AddClamped(vo->ts, vo->basic->time);
    event_updateVo.Invoke(vo);
  }
}

bool DungeonModel::IntoDungeon(int32_t type) {
  Vo vo = GetDungeon(type);
  // A maximum of 0 means unlimited attempts, here and in BattleWin.
  if (vo->basic->maxnum > 0 && vo->num <= 0) {
    MessageModel::Show("副本尚未刷新");
    return false;
  }
  if (HeroModel::Ist().data->level < vo->basic->level) {
    MessageModel::Show("等级不足");
    return false;
  }
  // A tier without a map to fight on or without a monster cannot be fought.
  if (!MapModel::Ist().GetData(vo->basic->mapid) || vo->basic->mons.empty()) {
    MessageModel::Show("副本尚未配置");
    return false;
  }
  currentVo = vo;
  InitMonData(*vo);
  MapModel::Ist().ChangeMap(vo->basic->mapid);
  return true;
}

void DungeonModel::InitMonData(const DungeonVo& vo) {
  mon = ScaledMon(vo.basic->mons, vo.basic->diff);
  if (mon) LogMonPower(*mon);
}

void DungeonModel::BattleWin() {
  // Both are cleared at the end, so a further call without a new entry pays nothing.
  if (!mon || !currentVo) return;
  Vo vo = currentVo;
  // Drawn before the tier can rise, so the reward is that of the tier fought.
  MixList rewards = DungeonReward(*vo);
  EquipModel::Ist().AddList(rewards);
  GoodsModel::Ist().AddList(rewards);
  Reward::Show("挑战成功", rewards, "确定", true);

  // A win raises the tier by one step at most, and only if the hero's level reaches it.
  if (vo->next && HeroModel::Ist().data->level >= vo->next->level) vo->Config(vo->type, vo->next->level);
  if (vo->basic->maxnum > 0) {
    // Only a full state starts a new countdown; below the maximum one is already running and must
    // keep its due time.
    if (vo->num == vo->basic->maxnum) vo->ts = AddClamped(TimerModel::NowTime(), vo->basic->time);
    vo->num -= 1;
    event_updateVo.Invoke(vo);
  }
  SaveDataModel::SaveGame();
  currentVo = nullptr;
  mon = nullptr;
}

MixList DungeonModel::DungeonReward(const DungeonVo& vo) {
  MixList out;
  if (vo.basic->exp > 0) out.push_back(Goods(kGoodsExp, vo.basic->exp));
  if (vo.basic->gold > 0) out.push_back(Goods(kGoodsGold, vo.basic->gold));
  // Two independent draws: the same goods can come twice as separate entries, and a draw that
  // yields nothing is left out.
  if (!vo.basic->reward.empty())
    for (int i = 0; i < 2; ++i)
      if (auto g = Draw(vo.basic->reward)) out.push_back(g);
  return out;
}

void DungeonModel::SetData(std::vector<Vo> data) {
  list = std::move(data);
  event_updateList.Invoke();
}
