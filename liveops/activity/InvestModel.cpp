/*
 * Takes a plan from purchase to its last day: buying spends vouchers and credits them to the VIP
 * totals, claims pay the current day's gems, and a timer step moves on to the next day. The shared
 * static values on, day, reward and ts carry the state between these steps. A purchase, a paid
 * claim and a day step each fire event_update.
 */
#include "liveops/activity/InvestModel.h"

#include "framework/core/TimerModel.h"
#include "framework/economy/Amount.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "liveops/activity/DailyClaim.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"
#include "persistence/save/SaveDataModel.h"

void InvestModel::Init() {
  if (timerOn_) return;
  timerOn_ = true;
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &InvestModel::OnTimer);
}

void InvestModel::OnInvestPlan() {
  if (on > 0) {
    MessageModel::Show("投资计划已开通，请勿重复开通！");
    return;
  }
  if (!GameModel::Ist().CostVoucher(ON_INVEST_VOUCHER)) {
    MessageModel::Show("代金券不足");
    return;
  }
  VipModel& vip = VipModel::Ist();
  if (ActivityModel::wlc_activity > 0 && ActivityModel::wlc_day <= 7) {
    vip.wlcrmb = amount::Gain(vip.wlcrmb, ON_INVEST_VOUCHER);
    // The task is given the running total, not this purchase's 388.
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::vip, vip.wlcrmb);
  }
  vip.rmb = amount::Gain(vip.rmb, ON_INVEST_VOUCHER);
  vip.drmb = amount::Gain(vip.drmb, ON_INVEST_VOUCHER);
  vip.SetVipLevel();
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::voucher, vip.drmb);
  on = 1;
  // The stamp stood still while no plan ran: left old, the next tick would step past the day
  // claimed today, and a second day's gems could be claimed on the same calendar day.
  ts = TimerModel::Today();
  event_update.Invoke();
  SaveDataModel::SaveNow();
}

bool InvestModel::SignReward() {
  if (!ClaimFirst(reward, [] { SignReward(day); })) return false;
  event_update.Invoke();
  return true;
}

bool InvestModel::SignReward2() {
  if (!ClaimSecond(reward, [] { SignReward(day); })) return false;
  event_update.Invoke();
  return true;
}

void InvestModel::SignReward(int32_t d) {
  if (d < 0 || d >= DAYS) return;
  GameModel::Ist().AddGem(REWARDS[static_cast<size_t>(d)]);
}

void InvestModel::OnTimer() {
  if (on == 0) return;
  const int32_t today = TimerModel::Today();
  if (ts >= today) return;
  ts = today;
  // An unclaimed day waits: ts moves on but day stays, so a missed calendar day loses no reward.
  if (reward <= 0) return;
  // Days run from 0 to 6: after day 6 is claimed, 6 + 1 reaches DAYS and the plan ends, with day
  // back at 0 for the next purchase.
  if (day + 1 >= DAYS) {
    day = 0;
    on = 0;
  } else {
    ++day;
  }
  reward = 0;
  event_update.Invoke();
}
