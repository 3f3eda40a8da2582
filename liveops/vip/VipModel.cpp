/*
 * Holds the exchange offers, the points and the VIP level derived from them. Recharge is the
 * central path: it charges vouchers unless the exchange is free, raises the totals, recomputes the
 * level, pays gems, reports to the tasks and saves. Init hooks the level-up event and a one-second
 * tick that renews the daily values, while StartGame brings offers and level in line with the
 * stored state. Screens follow through event_update.
 */
#include "liveops/vip/VipModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/Amount.h"
#include "framework/economy/GameModel.h"
#include "framework/ui/MessageModel.h"
#include "growth/hero/HeroModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"

namespace {
// One goods entry per full (goods id, count, unused) triple.
MixList Triples(const std::vector<int32_t>& values) {
  MixList out;
  // An incomplete tail is dropped: 101, 5, 0, 102, 3 yields one entry, goods 101 with count 5.
  // Testing i + 2 also avoids the unsigned underflow that size() - 2 would have on a short list.
  for (size_t i = 0; i + 2 < values.size(); i += 3)
    out.push_back(std::make_shared<MixVo>(nullptr, std::make_shared<GoodsVo>(values[i], values[i + 1])));
  return out;
}
}  // namespace

VipRechargeVo::VipRechargeVo(int32_t id) : id(id), basic(VipModel::GetRechargeBasic(id)) {}

bool VipRechargeVo::InTable() const { return ConfigData::vipRechargeDic.ContainsKey(id); }

VipRewardVo::VipRewardVo(int32_t level) : basic(VipModel::GetBasic(level)) { id = basic->id; }

MixList VipRewardVo::GetMixVos() const { return Triples(basic->rewards); }

MixList VdShopVo::GetMixVos() const { return Triples(goods); }

VipModel::VipModel() { LoadConfigData(); }

void VipModel::LoadConfigData() {
  engine::Log::Info("初始化代金券数据");
  VipRechargeVoList list;
  for (const auto& [id, row] : ConfigData::vipRechargeDic) list.push_back(std::make_shared<VipRechargeVo>(id));
  SetData(std::move(list));
}

void VipModel::SetData(VipRechargeVoList list) {
  recharges = std::move(list);
  event_updateList.Invoke();
}

void VipModel::Init() {
  // Later logins return here, so neither handler is subscribed twice.
  if (timerOn_) return;
  timerOn_ = true;
  HeroModel::event_LevelUp.Add(this, &VipModel::RoleLevelUp);
  TimerModel::Ist().Timer(1000)->Event_Time.Add(this, &VipModel::OnTimer);
}

void VipModel::StartGame() {
  // Offers open first, so the event_update raised by SetVipLevel redraws them in their new state.
  UpdateRechargeActive();
  SetVipLevel();
}

void VipModel::UpdateRechargeActive() {
  const int32_t heroLevel = HeroModel::HeroLevel();
  // A copy: a handler of event_updateVo may replace the list.
  const VipRechargeVoList list = recharges;
  for (const auto& vo : list) {
    // An id no longer in the table has an empty row (level 0, cooldown 0): it would be free at
    // every moment, so it never opens.
    if (vo->isActive || !vo->InTable() || vo->basic->level > heroLevel) continue;
    // Opened offers are skipped from then on, so each one is announced once.
    vo->isActive = 1;
    event_updateVo.Invoke(vo);
  }
}

// The whole table is scanned, so row order does not matter. With thresholds 0, 100 and 500 for
// levels 0, 1 and 2, 300 points give level 1. The bonus is stored in ten-thousandths: 1500 becomes
// 0.15.
void VipModel::SetVipLevel() {
  int32_t best = 0;
  for (const auto& [key, row] : ConfigData::vipBenefitsDic)
    if (row->rmb <= rmb) best = std::max(best, row->level);
  level = best;
  vip_exp_rate = static_cast<float>(GetBasic(level)->exp / 10000.0);
  event_update.Invoke();
}

void VipModel::Recharge(const std::shared_ptr<VipRechargeVo>& vo, bool default_free) {
  if (!vo) return;
  const Base_vip_recharge& row = *vo->basic;
  // A free exchange never reaches CostVoucher. A refused payment returns before any total has
  // changed.
  if (!default_free && !GameModel::Ist().CostVoucher(std::max(row.rmb, 0))) {
    MessageModel::Show("代金券金额不足！");
    return;
  }
  // Free exchanges raise the points as well. rmb keeps accumulating, while drmb starts again each
  // day in OnTimer.
  rmb = amount::Gain(rmb, row.rmb);
  drmb = amount::Gain(drmb, row.rmb);
  if (ActivityModel::wlc_activity >= 1 && ActivityModel::wlc_day <= 7) {
    wlcrmb = amount::Gain(wlcrmb, row.rmb);
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::vip, wlcrmb);
  }
  SetVipLevel();
  GameModel::Ist().AddGem(std::max(row.gem, 0));
  // The day's total is reported rather than this exchange's amount, because VIP daily tasks take
  // the value as their progress.
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::voucher, drmb);
  if (default_free) {
    // Only a free exchange starts the cooldown; a paid one leaves it untouched. At time 1000 with
    // a row time of 3600 the next free one comes at 4600.
    const int64_t next = int64_t{TimerModel::NowTime()} + row.time;
    vo->ts = static_cast<int32_t>(
        std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  event_update.Invoke();
  SaveDataModel::SaveNow();
}

std::shared_ptr<VipRechargeVo> VipModel::GetData(int32_t id) {
  for (const auto& vo : recharges)
    if (vo->id == id) return vo;
  // An unknown id gets a record of its own, so its cooldown has somewhere to go;
  // UpdateRechargeActive keeps it closed while it has no row.
  recharges.push_back(std::make_shared<VipRechargeVo>(id));
  return recharges.back();
}

void VipModel::UpdateRechargeTs(int32_t id, int32_t ts) { GetData(id)->ts = ts; }

void VipModel::UpdateData(int32_t on, int32_t day, int32_t advnum) {
  this->on = on > 0;
  this->day = day;
  this->advnum = advnum;
  event_update.Invoke();
}

// Unlike UpdateData, this leaves the advert count alone and saves at once.
void VipModel::UpdateCardData(int32_t on, int32_t day) {
  this->on = on > 0;
  this->day = day;
  event_update.Invoke();
  SaveDataModel::SaveNow();
}

void VipModel::SetVdShop(std::vector<std::shared_ptr<VdShopVo>> list) {
  vdShopList = std::move(list);
  event_update.Invoke();
}

void VipModel::SetVipRewardConfig(std::vector<std::shared_ptr<VipRewardVo>> list) {
  vrs = std::move(list);
  event_update.Invoke();
}

void VipModel::SetVipBenefits() {
  if (vip <= 0 || level <= 0) return;
  vip_exp_rate = static_cast<float>(GetBasic(level)->exp / 10000.0);
  event_update.Invoke();
}

void VipModel::KillBoss() {
  // Below the range an attempt count is refused anyway; the count stops there rather than wrap.
  if (boss_num > std::numeric_limits<int32_t>::min()) --boss_num;
  event_update.Invoke();
}

void VipModel::OnTimer() {
  const int32_t today = TimerModel::Today();
  // Only a later day resets. If the clock moves back, attempts are not refilled a second time.
  if (ts >= today) return;
  drmb = 0;
  boss_num = MAX_BOSS_NUM;
  ts = today;
  gift_reward = 0;
  advnum = 0;
  event_update.Invoke();
}

void VipModel::FreeAdv() { GameService::Player(); }

void VipModel::RechargeCard(const std::string& key) { GameService::Card(key); }

std::string VipModel::GetBenefitsByLevel(int32_t level) {
  const Row<Base_vip_benefits> row = GetBasic(level);
  std::string s = "累积兑换" + std::to_string(row->rmb) + "可达到会员等级" + std::to_string(level) + "，权益如下：\n";
  // Ten-thousandths divided by 100 give whole percent: 1500 reads 15%, and 1550 also reads 15%
  // because the division truncates.
  if (row->exp > 0) s += "经验值加成：" + std::to_string(row->exp / 100) + "%\n";
  return s;
}
