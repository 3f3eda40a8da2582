/*
 * Connects AdvertModel's load and play events to the rewarded-video SDK. A load request carries a
 * listener whose cached callback marks the unit ready and calls LoadComplete, while a load error
 * calls TurnNext. Showing a unit uses it up; on close, AdClosed judges the time since the show,
 * reports it to the server and passes the verdict to DelayPlayEnd. Callbacks with work to do post
 * it to the current scene, and they share the load, click and completion flags with the methods
 * here.
 */
#include "framework/adverts/RewardVideoCSJ.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "framework/adverts/AdConfigCSJ.h"
#include "framework/adverts/AdLoadAndPlay.h"
#include "framework/core/TimerModel.h"
#include "persistence/server/GameService.h"

namespace {
bool Handled(AdPlayType t) { return t == AdPlayType::CSJ_RewardAd || t == AdPlayType::CSJ_MRewardAd; }

// The posted function must own what it uses: callbacks capture their message strings by value
// because a reference argument need not outlive the SDK's call.
void OnFrame(std::function<void()> fn) { engine::Scene::Current().Post(std::move(fn)); }
}  // namespace

bool RewardVideoCSJ::DevHost() { return engine::Settings::Bool("adverts.devHost", false); }

// Fetched on first use and then kept; as long as the SDK returns null, each call asks again.
engine::AdManager* RewardVideoCSJ::Manager() {
  if (!mAdManager) mAdManager = engine::AdSdk::GetAdManager();
  return mAdManager;
}

// With SHOW_ADVERT false, neither event is hooked and the SDK is not initialised. Each handler is
// removed before it is added, so a repeated Init does not stack subscriptions.
void RewardVideoCSJ::Init() {
  if (!AdvertModel::SHOW_ADVERT) return;
  AdvertModel& m = AdvertModel::Ist();
  m.Event_LoadAdvert.Remove(this, &RewardVideoCSJ::LoadExpressRewardAd);
  m.Event_LoadAdvert.Add(this, &RewardVideoCSJ::LoadExpressRewardAd);
  m.Event_PlayAdvert.Remove(this, &RewardVideoCSJ::ShowExpressRewardAd);
  m.Event_PlayAdvert.Add(this, &RewardVideoCSJ::ShowExpressRewardAd);
  AdConfigCSJ::Ist().RestAppId();
}

void RewardVideoCSJ::LoadExpressRewardAd(AdPlayType type) {
  if (DevHost() || !AdvertModel::SHOW_ADVERT || !Handled(type)) return;
  // While a unit is held, the first three further requests after a real load only close the
  // overlay and keep that unit. The fourth falls through, loads a new one and sets the count back
  // to 0.
  if (_isLoaded) {
    engine::Log::Info("广告已经加载");
    ++errorCount;
    if (errorCount <= 3) {
      if (AdLoadAndPlay* o = AdLoadAndPlay::Ist()) o->SetActive(false);
      return;
    }
  }
  std::string pos;
  if (type == AdPlayType::CSJ_MRewardAd) {
    engine::Log::Info("广告保底");
    pos = AdConfigCSJ::Ist().GroMoreMPosId;
  } else {
    pos = AdConfigCSJ::Ist().GroMorePosId;
  }
  errorCount = 0;
  engine::RewardAdRequest req;
  req.placementId = pos;
  req.imageWidth = 1080;
  req.imageHeight = 1920;
  req.rewardName = "金币";
  req.rewardAmount = 3;
  req.userId = "user123";
  req.mediaExtra = "media_extra";
  req.expressRender = true;
  req.option = getRewardVideoTTVideoOption(true);
  // The listener points back to this object, which therefore has to outlive the SDK's callbacks.
  Manager()->LoadRewardVideoAd(req, std::make_shared<RewardVideoAdListener>(this));
}

void RewardVideoCSJ::ShowExpressRewardAd(AdPlayType type) {
  if (!AdvertModel::SHOW_ADVERT || !Handled(type)) return;
  // On a development host the advert counts as watched without the SDK or a server report. This
  // matches IsReadly, which reports ready there, and the load handler, which does nothing.
  if (DevHost()) {
    AdvertModel::Ist().DelayPlayEnd(true);
    engine::Log::Info("CSJ_RewardAd");
    return;
  }
  isClickAd = 0;
  if (!_isLoaded) {
    engine::Log::Info("rewardVideoAd not loaded");
    return;
  }
  // Cleared before the show, so the next request has to load a new unit.
  _isLoaded = false;
  // Holds the start time until AdClosed replaces it with the seconds elapsed.
  play_time = TimerModel::NowTime();
  Manager()->ShowRewardVideoAd(std::make_shared<RewardAdInteractionListener>(this));
}

bool RewardVideoCSJ::IsLoaded() {
  // A unit aged exactly CACHE_SECONDS is still usable; one second more drops it, and IsReadly then
  // starts a load.
  if (int64_t{TimerModel::NowTime()} - loadTime <= CACHE_SECONDS) return _isLoaded;
  _isLoaded = false;
  engine::Log::Info("缓存失效");
  return false;
}

engine::RewardVideoOption RewardVideoCSJ::getRewardVideoTTVideoOption(bool muted) {
  return Manager()->GetRewardVideoOption(muted);
}

// The first call sends the fixed defaults; each later call inverts every switch of the
// configuration sent before. The coordinates follow the previous location switch, not the new one:
// the first two calls send 0.5 and the third sends 0.
void RewardVideoCSJ::SetPrivacyConfig() {
  engine::AdPrivacyConfig c;
  if (!privacyConfig) {
    c.limitPersonalAds = false;
    c.canUseLocation = false;
    c.longitude = 0.5;
    c.latitude = 0.5;
    c.notAdult = false;
    c.limitProgrammaticAds = false;
    c.canUsePhoneState = false;
    c.canUseWifiState = true;
    c.canUseWriteExternal = true;
  } else {
    const engine::AdPrivacyConfig& p = *privacyConfig;
    c.limitPersonalAds = !p.limitPersonalAds;
    c.canUseLocation = !p.canUseLocation;
    c.longitude = p.canUseLocation ? 0 : 0.5;
    c.latitude = p.canUseLocation ? 0 : 0.5;
    c.notAdult = !p.notAdult;
    c.limitProgrammaticAds = !p.limitProgrammaticAds;
    c.canUsePhoneState = !p.canUsePhoneState;
    c.canUseWifiState = !p.canUseWifiState;
    c.canUseWriteExternal = !p.canUseWriteExternal;
  }
  privacyConfig = c;
  Manager()->SetPrivacyConfig(c);
}

// Drops the fraction and the last two digits: "1234.5" gives "1234", then "12". Fewer than three
// digits before the point give "1", and a missing value gives "2". Text without a point is taken
// whole.
std::string RewardVideoCSJ::CpmReport(const std::optional<std::string>& ecpm) {
  if (!ecpm) return "2";
  std::string head = ecpm->substr(0, ecpm->find('.'));
  if (head.size() >= 3) return head.substr(0, head.size() - 2);
  return "1";
}

void RewardVideoCSJ::AdClosed() {
  std::optional<std::string> text;
  if (!Manager()->GetShowEcpm(text)) {
    engine::Log::Info("获取ecpm异常");
    // A failed read becomes a present but short text, reported as "1"; a successful read without a
    // value stays missing and gives "2".
    text = std::string();
  }
  engine::Log::Info("CPM:" + text.value_or(""));
  std::string cpm = CpmReport(text);
  if (GameService::gm == 1) engine::AdSdk::ShowToast(cpm);
  play_time = int64_t{TimerModel::NowTime()} - play_time;
  // Exactly WATCH_SECONDS already counts as watched. A shorter view is reported with type 0 and
  // cpm "0", and PlayEnd then drops the reward handlers without running them.
  if (play_time < WATCH_SECONDS) {
    isCompleted = false;
    GameService::Adv_login(1, 0, isClickAd, "0");
  } else {
    isCompleted = true;
    GameService::Adv_login(2, static_cast<int32_t>(AdvertModel::Ist().type), isClickAd, cpm);
  }
  AdvertModel::Ist().DelayPlayEnd(isCompleted);
  // The verdict was passed by value, so clearing the flag does not affect the delayed PlayEnd.
  isCompleted = false;
}

// ---- load callbacks ----

void RewardVideoCSJ::RewardVideoAdListener::OnError(int32_t code, const std::string& message) {
  OnFrame([message] {
    engine::Log::Error("再次请求广告： " + message);
    AdvertModel::Ist().TurnNext();
  });
}

// Only logged: a unit counts as ready once the cached callback below arrives.
void RewardVideoCSJ::RewardVideoAdListener::OnRewardVideoAdLoad(const engine::RewardAdInfo&) {
  OnFrame([] { engine::Log::Info("广告加载成功Express"); });
}

void RewardVideoCSJ::RewardVideoAdListener::OnRewardVideoAdCached() {
  RewardVideoCSJ* ex = example;
  OnFrame([ex] {
    engine::Log::Info("广告缓存成功");
    // The flag and the load time must be set before LoadComplete, which may call Play at once and
    // so check both through IsLoaded.
    _isLoaded = true;
    ex->loadTime = TimerModel::NowTime();
    AdvertModel::Ist().LoadComplete(AdPlayType::CSJ_RewardAd);
  });
}

// ---- interaction callbacks ----

void RewardVideoCSJ::RewardAdInteractionListener::OnAdShow() {
  OnFrame([] { engine::Log::Info("rewardVideoAd show"); });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnAdVideoBarClick() {
  OnFrame([] {
    engine::Log::Info("rewardVideoAd bar click");
    isClickAd = 1;
  });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnAdClose() {
  RewardVideoCSJ* ex = example;
  OnFrame([ex] { ex->AdClosed(); });
}

// The completion flag set here, and by the error and verify callbacks, does not decide the reward:
// AdClosed sets it anew from the watching time.
void RewardVideoCSJ::RewardAdInteractionListener::OnVideoComplete() {
  OnFrame([] {
    engine::Log::Info("rewardVideoAd complete");
    isCompleted = true;
  });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnVideoError(int32_t errCode, const std::string& errMsg) {
  OnFrame([errCode, errMsg] {
    engine::Log::Error("rewardVideoAd error " + std::to_string(errCode) + " " + errMsg);
    isCompleted = true;
  });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnRewardVerify(bool rewardVerify) {
  OnFrame([rewardVerify] {
    engine::Log::Info(std::string("verify:") + (rewardVerify ? "true" : "false"));
    isCompleted = true;
  });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnRewardVerifyFail() {
  OnFrame([] { engine::Log::Info("rewardVideoAd verify fail"); });
}

// A skip changes no state; whether the view still counts is settled on close by the seconds
// elapsed.
void RewardVideoCSJ::RewardAdInteractionListener::OnSkippedVideo() {
  OnFrame([] { engine::Log::Info("rewardVideoAd skipped"); });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnWaterfallRitFillFail(const std::string& info) {
  OnFrame([info] { engine::Log::Info("rewardVideoAd fill fail " + info); });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnAdShowFailed(int32_t errcode, const std::string& errorMsg) {
  OnFrame([errcode, errorMsg] {
    engine::Log::Info("rewardVideoAd show failed " + std::to_string(errcode) + " " + errorMsg);
  });
}

void RewardVideoCSJ::RewardAdInteractionListener::OnViewRenderFail(int32_t, const std::string&) {}
