/*
 * Changes the player's balances and tells listeners. Gains go through amount::Gain and local costs
 * through Take, so a balance is written before event_update runs, and a refused cost stops before
 * either. The dungeon and stope credits are spent differently: CostCredit only sends a request,
 * and CallCostCredit writes the value that comes back. Init hooks OnTimer to a timer, where it
 * restarts the weekly draw counters.
 */
#include "framework/economy/GameModel.h"

#include <algorithm>
#include <limits>

#include "framework/core/TimeUtil.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/Amount.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"

namespace {

// held -= n when n is not negative and held holds it.
template <class T, class N>
bool Take(T& held, N n) {
  if (n < 0 || held < n) return false;
  held = static_cast<T>(held - n);
  return true;
}

}  // namespace

void GameModel::AddGem(int64_t n) {
  gem = amount::Gain(gem, n);
  // Raised even when n is zero or negative and the balance stayed as it was; the other gains do
  // the same.
  event_update.Invoke();
}

void GameModel::AddVoucher(int64_t n) {
  voucher = amount::Gain(voucher, n);
  event_update.Invoke();
}

void GameModel::AddGold(int64_t n) {
  // Gain stops at the 64-bit limit first, so the cap is compared with a sum that has not wrapped:
  // 999999999990 held plus 20 gives 1000000000000.
  gold = std::min(amount::Gain(gold, n), MAX_GOLD);
  event_update.Invoke();
}

void GameModel::AddCredit(int64_t n) {
  credit = amount::Gain(credit, n);
  event_update.Invoke();
}

void GameModel::AddLuckBoxCredit(int64_t n) {
  luckbox_credit = amount::Gain(luckbox_credit, n);
  event_update.Invoke();
}

void GameModel::AddGbox(int32_t n) {
  gbox = amount::Gain(gbox, n);
  event_update.Invoke();
}

void GameModel::AddPonits(int32_t n) {
  points = amount::Gain(points, n);
  event_update.Invoke();
}

void GameModel::AddGongPonit(int32_t n) {
  gong_point = amount::Gain(gong_point, n);
  event_update.Invoke();
}

void GameModel::AddStone(int32_t n) {
  stone = amount::Gain(stone, n);
  event_update.Invoke();
}

void GameModel::AddPelt(int32_t n) {
  pelt = amount::Gain(pelt, n);
  event_update.Invoke();
}

void GameModel::AddMineral(int32_t n) {
  mineral = amount::Gain(mineral, n);
  event_update.Invoke();
}

void GameModel::AddTimber(int32_t n) {
  timber = amount::Gain(timber, n);
  event_update.Invoke();
}

bool GameModel::CostGold(int32_t n) {
  if (!Take(gold, n)) return false;
  cost_gold = amount::Gain(cost_gold, n);
  // Comes after the gold is taken and counted but before event_update, so listeners run once the
  // spending has been reported.
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::gold, n);
  event_update.Invoke();
  return true;
}

bool GameModel::CostGold(int64_t n) {
  if (!Take(gold, n)) return false;
  cost_gold = amount::Gain(cost_gold, n);
  event_update.Invoke();
  return true;
}

bool GameModel::CostGem(int32_t n) {
  if (!Take(gem, n)) return false;
  cost_gem = amount::Gain(cost_gem, n);
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::gem, n);
  event_update.Invoke();
  return true;
}

bool GameModel::CostGem(int64_t n) {
  if (!Take(gem, n)) return false;
  cost_gem = amount::Gain(cost_gem, n);
  event_update.Invoke();
  return true;
}

bool GameModel::CostVoucher(int32_t n) {
  if (!Take(voucher, n)) return false;
  event_update.Invoke();
  return true;
}

bool GameModel::CostGbox(int32_t n) {
  if (!Take(gbox, n)) return false;
  event_update.Invoke();
  return true;
}

bool GameModel::CostLuckBoxCredit(int32_t n) {
  if (!Take(luckbox_credit, n)) return false;
  event_update.Invoke();
  return true;
}

bool GameModel::CostGongPoint(int32_t n) {
  if (!Take(gong_point, n)) return false;
  event_update.Invoke();
  return true;
}

bool GameModel::CostCC(int32_t type, int32_t n) {
  // n is 32-bit, so types 1 and 2 pick the overloads that also report to TaskModel.
  switch (type) {
    case 1: return CostGem(n);
    case 2: return CostGold(n);
    case 4: return CostLuckBoxCredit(n);
    case 5: return CostGbox(n);
    default: return false;
  }
}

void GameModel::UpdateData(const std::string& type, int32_t credit) {
  if (type == "dungeon") dungeon_credit = credit;
  else if (type == "adv") adv_credit = credit;
  else if (type == "stope") stope_credit = credit;
  // An unknown type sets no credit but still raises the event and asks for a save.
  event_updateCredit.Invoke(type, 0);
  SaveDataModel::SaveNow();
}

bool GameModel::CostCredit(int32_t n, const std::string& type, int32_t shopping_id) {
  // A negative n would pass the balance tests below. A true result means only that the request was
  // sent; this method does not lower the credit itself.
  if (n < 0) return false;
  bool held = (type == "dungeon" && dungeon_credit >= n) || (type == "stope" && stope_credit >= n);
  if (!held) return false;
  GameService::CostCredit(n, type, shopping_id);
  return true;
}

void GameModel::CallCostCredit(int32_t shopid, const std::string& type, int32_t val) {
  if (type == "dungeon") dungeon_credit = val;
  else if (type == "stope") stope_credit = val;
  event_update.Invoke();
  event_updateCredit.Invoke(type, shopid);
}

void GameModel::Init() {
  auto& tick = TimerModel::Ist().Timer(1000)->Event_Time;
  // Removing first keeps a second Init from subscribing OnTimer twice.
  tick.Remove(this, &GameModel::OnTimer);
  tick.Add(this, &GameModel::OnTimer);
}

// Moves the day by 3 - DayOfWeek: +3 on Sunday (0), 0 on Wednesday, -3 on Saturday, so all seven
// days of a week give the same stamp.
int32_t GameModel::DrawWeekStamp(int32_t today) {
  DateTime day = TimerModel::ToTime(today).Date();
  // Sunday counts as the day before the following Monday: the week runs Sunday to Saturday.
  DateTime wednesday = day.AddDays(1 - day.DayOfWeek() + 2);
  int64_t stamp = TimeUtil::ConvertDateTimeToUtc_10(wednesday);
  return static_cast<int32_t>(
      std::clamp<int64_t>(stamp, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void GameModel::OnTimer() {
  int32_t stamp = DrawWeekStamp(TimerModel::Today());
  // From Sunday to Tuesday the stamp lies ahead of today, so a new week restarts the counters on
  // Sunday's first tick, not on Wednesday. A clock set back to an earlier week resets nothing.
  if (draw_ts >= stamp) return;
  draw_ts = stamp;
  draw_num = 0;
  draw_reward = 0;
  event_update.Invoke();
}
