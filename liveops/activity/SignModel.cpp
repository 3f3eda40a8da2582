/*
 * Pays the vouchers of the current cycle day through the two claim steps and moves the cycle on
 * from a timer, with day, reward and ts as the shared state.
 */
#include "liveops/activity/SignModel.h"

#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "liveops/activity/DailyClaim.h"

void SignModel::Init() {
  if (timerOn_) return;
  timerOn_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &SignModel::OnTimer);
}

bool SignModel::SignIn() {
  if (!ClaimFirst(reward, [] { SignReward(day); })) return false;
  event_update.Invoke();
  return true;
}

bool SignModel::SignIn2() {
  if (!ClaimSecond(reward, [] { SignReward(day); })) return false;
  event_update.Invoke();
  return true;
}

void SignModel::SignReward(int32_t d) {
  if (d < 0 || d >= DAYS) return;
  GameModel::Ist().AddVoucher(REWARDS[static_cast<size_t>(d)]);
}

void SignModel::OnTimer() {
  const int32_t today = TimerModel::Today();
  if (ts >= today) return;
  ts = today;
  if (reward <= 0) return;
  // Reached only after a claim, at most once per calendar day; day 6 wraps to 0.
  day = day + 1 >= DAYS ? 0 : day + 1;
  reward = 0;
  event_update.Invoke();
}
