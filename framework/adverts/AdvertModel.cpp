/*
 * Carries an advert request from the player's tap to its reward. Play either fires the show event
 * or leaves the request pending under the overlay; LoadComplete then plays it, while TurnNext
 * works through adPlanList on failures. DelayPlayEnd leads to PlayEnd, which runs the reward
 * handlers and asks for the next load. The timer tick lowers the cool-downs and resets the daily
 * counters.
 */
#include "framework/adverts/AdvertModel.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "framework/adverts/AdLoadAndPlay.h"
#include "framework/adverts/RewardVideoCSJ.h"
#include "framework/core/TimerModel.h"
#include "framework/ui/Alert.h"
#include "framework/ui/MessageModel.h"
#include "liveops/activity/ActivityModel.h"
#include "liveops/main_screen/SettingModel.h"
#include "liveops/tasks/TaskModel.h"
#include "liveops/vip/VipModel.h"

namespace {
void Overlay(bool show) {
  if (AdLoadAndPlay* o = AdLoadAndPlay::Ist()) o->SetActive(show);
}

// The cool-downs keep falling past 0; they stop at the lowest value instead of wrapping.
void CountDown(int32_t& v) {
  if (v > std::numeric_limits<int32_t>::min()) --v;
}
}  // namespace

void AdvertModel::Init() {
  engine::Log::Info("Init_AD");
  RewardVideoCSJ::Ist().Init();
  auto timer = TimerModel::Ist().Timer(1000);
  timer->Event_Time.Remove(this, &AdvertModel::OnTimer);
  timer->Event_Time.Add(this, &AdvertModel::OnTimer);
  play_adv_cd = 6;
}

void AdvertModel::CountAdvert() {
  TaskModel::Ist().TaskCond(TASK_COND_TYPE::adv, 1);
  if (ActivityModel::wlc_activity > 0 && ActivityModel::wlc_day <= 7)
    ActivityModel::Ist().TaskCond(ACTIVITY_TASK_COND_TYPE::adv, 1);
}

void AdvertModel::Play(AdvertType t) {
  int32_t now = TimerModel::NowTime();
  // A second tap within the same second gives 0 and a clock set back gives less; both are refused.
  // Subtracting in 64 bits avoids overflow.
  if (int64_t{now} - lastClickTime <= 0) {
    MessageModel::Show("请勿使用非正常手段！");
    return;
  }
  lastClickTime = now;
  if (VipModel::Ist().SkipAd()) {
    engine::Log::Info("V免广告");
    CountAdvert();
    PlayEnd(true);
    return;
  }
  type = t;
  if (play_adv_cd > 0) {
    isLoadAndPlay = true;
    Overlay(true);
    return;
  }
  // When no unit is ready, IsReadly has already started a load and marked the request pending, so
  // returning here does not lose it.
  if (!IsReadly() || isPlaying) return;
  CountAdvert();
  Event_PlayAdvert.Invoke(GetAdvertPlayType());
}

void AdvertModel::Offer(const std::string& question, const std::string& yes, const std::string& no, AdvertType t,
                        std::function<void()> reward) {
  Alert::event_onclick.Add([t, reward = std::move(reward)](AlertType answer) {
    if (answer != AlertType::yes) return;
    AdvertModel& ad = Ist();
    ad.ClearEvent();
    ad.Event_AdvertOk.Add(reward);
    ad.Play(t);
  });
  Alert::Show(question, yes, no);
}

bool AdvertModel::IsReadly() {
  if (RewardVideoCSJ::DevHost()) return true;
  bool ready = RewardVideoCSJ::Ist().IsLoaded();
  if (ready) return true;
  engine::Log::Info("isReady:false");
  LoadAndPlay();
  return false;
}

void AdvertModel::LoadAdvert() {
  if (VipModel::Ist().SkipAd()) return;
  isLoadAndPlay = false;
  count = 0;
  // Makes Play wait while the load is under way; LoadComplete or the last failure in TurnNext
  // lifts it early.
  play_adv_cd = 10;
  Event_LoadAdvert.Invoke(GetAdvertPlayType());
}

void AdvertModel::LoadAndPlay() {
  LoadAdvert();
  // Must follow LoadAdvert, which clears the flag.
  isLoadAndPlay = true;
  Overlay(true);
}

void AdvertModel::LoadComplete(AdPlayType) {
  // Has to be 0 before Play below, which would otherwise go back to waiting.
  play_adv_cd = 0;
  Overlay(false);
  if (isLoadAndPlay) Play(type);
  isLoadAndPlay = false;
}

void AdvertModel::TurnNext() {
  ++count;
  // With two planned kinds, the first failure makes count 1 and requests the second kind; the next
  // makes it 2 and ends the round. With one kind the first failure ends it.
  if (count < static_cast<int32_t>(adPlanList.size())) {
    engine::Log::Info("第" + std::to_string(count) + "次请求广告");
    Event_LoadAdvert.Invoke(GetAdvertPlayType());
    return;
  }
  count = 0;
  play_adv_cd = 0;
  if (isLoadAndPlay) {
    engine::Log::Info("请求广告关闭");
    if (AdLoadAndPlay* o = AdLoadAndPlay::Ist()) o->ShowMsg();
  }
}

void AdvertModel::DelayPlayEnd(bool isComplet) {
  isCom = isComplet;
  TimerModel::Ist().Delay(100)->Event_Time.Add([this] { PlayEnd(isCom); });
}

void AdvertModel::PlayEnd(bool isComplet) {
  // The list is emptied before its handlers run, so a handler that asks for the next advert
  // keeps the handler it adds for it.
  JXEventType<> handlers = Event_AdvertOk;
  Event_AdvertOk.Clear();
  if (isComplet) handlers.Invoke();
  SettingModel::SoundChange(SettingModel::SoundPlay);
  isPlaying = false;
  LoadAdvert();
}

AdPlayType AdvertModel::GetAdvertPlayType() {
  if (adPlanList.empty()) adPlanList.push_back(AdPlayType::CSJ_RewardAd);
  int32_t n = static_cast<int32_t>(adPlanList.size());
  // The list is never empty here, so n is at least 1. With two entries, count 3 becomes 1, and -1
  // is lifted to 1.
  count %= n;
  if (count < 0) count += n;
  return adPlanList[static_cast<size_t>(count)];
}

void AdvertModel::OnTimer() {
  CountDown(play_adv_cd);
  CountDown(play_raid_adv_cd);
  int32_t today = TimerModel::Today();
  // A clock moved back to an earlier day leaves the counters as they are.
  if (adv_ts >= today) return;
  adv_ts = today;
  shop_num = 0;
  offline_num = 0;
  mystery_num = 0;
  boss_num = 0;
  vip_boss_num = 0;
  boss_raid_num = 0;
  daily_reward_num = 0;
  dun_mystery_num = 0;
  talent_reset_num = 0;
}
