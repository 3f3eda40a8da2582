/*
 * Pays steady income in two ways, both priced by the map row of MapModel::auto_id. In game,
 * OnTimer counts seconds and IdleIncome pays at once; for time away, CountTime measures the gap
 * since lastTime, AutoBattle piles its goods into offlinelist and GetReward empties that list to
 * the player. lastTime, totaltime and offlinelist belong together, so code that changes one has to
 * keep the others in step. The online-time claims run beside this on dailytime and dailyreward.
 */
#include "combat/idle/GuajiModel.h"

#include <algorithm>
#include <limits>

#include "combat/challenges/TowerModel.h"
#include "combat/drops/DropModel.h"
#include "combat/fight/GamePlayModel.h"
#include "combat/stages/MapModel.h"
#include "engine/Random.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/economy/Reward.h"
#include "framework/ui/MessageModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/hero/FloatRound.h"
#include "growth/hero/HeroModel.h"
#include "growth/hero/StatusModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// a × b for counts that are never negative here; stops at the 64-bit limit.
int64_t MulCount(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : kMax;
  return r;
}

std::string Format(const std::string& pattern, const std::string& value) {
  std::string s = pattern;
  if (auto p = s.find("{0}"); p != std::string::npos) s.replace(p, 3, value);
  return s;
}

}  // namespace

void GuajiModel::Init() {
  if (lastTime == 0) lastTime = TimerModel::NowTime();
  if (timerOn_) return;
  timerOn_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &GuajiModel::OnTimer);
}

void GuajiModel::OnTimer() {
  // Unsigned addition wraps where signed overflow would be undefined. Counting ticks instead of
  // reading the clock leaves seconds without a tick in the gap that CountTime measures.
  lastTime = static_cast<int32_t>(static_cast<uint32_t>(lastTime) + 1u);
  dailytime = static_cast<int32_t>(static_cast<uint32_t>(dailytime) + 1u);
  if (GameModel::GameState == GAME_STATE::in_game) {
    exp_cd += 1;
    if (exp_cd >= GameModel::EXP_CD) {
      IdleIncome();
      exp_cd = 0;
    }
  }
  int32_t today = TimerModel::Today();
  if (ts < today) {
    ts = today;
    dailytime = 0;
    dailyreward = 0;
    event_update.Invoke();
  }
}

// The bonus rates add up, and exp_rate counts by its part above 1: with exp_rate 2, tower level
// 20, the other rates 0 and r.exp 100, (1 + 0.1) × 100 × 5 gives 550.
int64_t GuajiModel::TickExp(const Base_map& r) {
  float rate = StatusModel::exp_rate - 1.0f;
  rate = rate + VipModel::vip_exp_rate;
  rate = rate + StatusModel::wlv_exp_rate;
  rate = rate + static_cast<float>(TowerModel::Ist().towerLevel) * 0.005f;
  float e = rate * static_cast<float>(r.exp);
  e = e * 5.0f;
  return RoundToInt64(e);
}

// A boost is a flat 0.5 here, whatever exp_rate is. Rounding happens per second, before AutoBattle
// multiplies by the time.
int64_t GuajiModel::OfflineExpPerSecond(const Base_map& r, bool boosted) {
  float rate = boosted ? 0.5f : 0.0f;
  rate = rate + StatusModel::wlv_exp_rate;
  rate = rate + VipModel::vip_exp_rate;
  rate = rate + static_cast<float>(TowerModel::Ist().towerLevel) * 0.005f;
  return RoundToInt64(rate * static_cast<float>(r.exp));
}

void GuajiModel::IdleIncome() {
  auto r = MapModel::GetBasic(MapModel::auto_id);
  int64_t exp = TickExp(*r);
  GamePlayModel::event_updateMsg.Invoke(Format("获得：{0}经验。", std::to_string(exp)));
  if (auto& hero = HeroModel::Ist().data) hero->AddExp(exp);
  GameModel::Ist().AddGold(MulCount(r->gold, 5));
  GoodsModel::Ist().AddData(IRON_ORE, r->level / 2);
  MixList loot;
  if (auto roll = BattleReward(*r)) loot.push_back(std::move(roll));
  DropModel::Ist().AddDrop(loot);
}

// row[0] is a share of 10000 and total sums the shares so far: with 3000 and 2000, rolls 0 to 2999
// take the first row, 3000 to 4999 the second, and the rest yield null.
std::shared_ptr<MixVo> GuajiModel::BattleReward(const Base_map& map) {
  if (map.items.empty()) return nullptr;
  int32_t r = engine::Random::Range(0, 10000);
  int64_t total = 0;
  for (const auto& row : map.items) {
    if (!row.empty()) total += row[0];
    if (row.size() < 4 || r >= total) continue;
    int32_t lo = row[2], hi = row[3];
    // At the 32-bit maximum hi + 1 would overflow, so hi itself is passed there.
    int32_t num = lo;
    // Both ends included; a row whose least exceeds its most gives its least.
    if (hi > lo)
      num =
          hi == std::numeric_limits<int32_t>::max() ? engine::Random::Range(lo, hi) : engine::Random::Range(lo, hi + 1);
    return std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(row[1], num));
  }
  return nullptr;
}

int32_t GuajiModel::CountTime() {
  int32_t now = TimerModel::NowTime();
  if (lastTime >= now || lastTime <= 0) return 0;
  int64_t t = int64_t{now} - lastTime;
  // What is left of the 12-hour allowance limits the gap: with totaltime 40000 and a gap of 10000,
  // t becomes 3200. At a full allowance t is 0 and this call leaves lastTime alone.
  if (int64_t{totaltime} + t > OFFLINE_TIME) t = int64_t{OFFLINE_TIME} - totaltime;
  if (t < 0) t = 0;
  int64_t expTime = 0;
  if (t > 0 && lastTime < StatusModel::exp_rate_time)
    expTime = std::min<int64_t>(t, int64_t{StatusModel::exp_rate_time} - lastTime);
  AutoBattle(static_cast<int32_t>(t), 0, static_cast<int32_t>(expTime));
  return static_cast<int32_t>(t);
}

void GuajiModel::AddOffline(int32_t id, int64_t num) {
  for (const auto& e : offlinelist) {
    if (e && e->gvo && !e->evo && e->gvo->id == id) {
      int64_t& n = e->gvo->num;
      // Testing against kMax - num avoids the overflow that n + num could cause.
      n = (num > 0 && n > kMax - num) ? kMax : n + num;
      return;
    }
  }
  offlinelist.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(id, num)));
}

void GuajiModel::AutoBattle(int32_t t, int32_t atk2time, int32_t exp2time) {
  // Returning before lastTime moves keeps a gap under 300 seconds open.
  if (t < MIN_OFFLINE) return;
  lastTime = TimerModel::NowTime();
  totaltime = static_cast<int32_t>(std::min<int64_t>(int64_t{totaltime} + t, std::numeric_limits<int32_t>::max()));
  auto r = MapModel::GetBasic(MapModel::auto_id);
  int64_t b = OfflineExpPerSecond(*r, exp2time > 0);
  // One roll per five seconds: 7200 seconds give 1440 rolls.
  for (int32_t i = 0, n = t / 5; i < n; ++i)
    if (auto roll = BattleReward(*r)) AddOffline(roll->gvo->id, roll->gvo->num);
  AddOffline(GoodsModel::EXP_ID, MulCount(t, b));
  AddOffline(GoodsModel::GOLD_ID, MulCount(t, r->gold));
  AddOffline(IRON_ORE, MulCount(r->level, t / 10));
  SaveDataModel::SaveNow();
}

void GuajiModel::GetReward(int32_t rate) {
  MixList list = std::move(offlinelist);
  // A moved-from list has unspecified content, hence the clear. It is emptied before the payout
  // calls, so none of them can find the same rewards still waiting.
  offlinelist.clear();
  for (const auto& e : list)
    if (e && e->gvo) e->gvo->num = MulCount(e->gvo->num, rate);
  lastTime = TimerModel::NowTime();
  totaltime = 0;
  if (list.empty()) return;
  EquipModel::Ist().AddList(list);
  GoodsModel::Ist().AddList(list);
  Reward::Show("挂机奖励", list, "确定", true);
}

// Skips the 12-hour cap, which is applied in CountTime; GetReward then zeroes totaltime again.
void GuajiModel::QuickBattle() {
  AutoBattle(7200, 0, StatusModel::exp_rate_time > 0 ? 7200 : 0);
  GetReward(1);
}

// With dailyreward 2, just index 2 qualifies, from 600 seconds on; at 6 no index does. The range
// tests come first because they guard the array access.
bool GuajiModel::CanClaim(int32_t idx) {
  return idx >= 0 && idx < ROWS && idx == dailyreward && dailytime >= onlineRewards[static_cast<size_t>(idx)].seconds;
}

bool GuajiModel::RewarDaily(int32_t index) {
  if (!CanClaim(index)) {
    MessageModel::Show("不符合领取条件");
    return false;
  }
  const OnlineReward& row = onlineRewards[static_cast<size_t>(index)];
  GoodsModel::Ist().AddData(row.goods, row.count);
  // Raised before the event so that handlers already see the next row as current.
  dailyreward = index + 1;
  event_update.Invoke();
  MessageModel::Show("领取成功");
  SaveDataModel::SaveNow();
  return true;
}

bool GuajiModel::RewarDailySpec() {
  if (dailytime < SPEC_TIME || dailyreward != ROWS) {
    MessageModel::Show("不符合领取条件");
    return false;
  }
  // Once a day: the advert counter the window tests is also the model's guard.
  if (AdvertModel::daily_reward_num > 0) {
    MessageModel::Show("今日奖励已领取");
    return false;
  }
  event_update.Invoke();
  GoodsModel::Ist().AddData(spec_goods, 1);
  AdvertModel::daily_reward_num += 1;
  MessageModel::Show("领取成功");
  SaveDataModel::SaveNow();
  return true;
}
