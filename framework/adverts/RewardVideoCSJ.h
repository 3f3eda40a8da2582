#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/AdSdk.h"
#include "engine/ResetHooks.h"
#include "framework/adverts/AdvertModel.h"
#include "framework/core/Singleton.h"

// The binding between the rewarded-video SDK and the advert flow: loads one unit at a time and
// keeps it at most 3000 s, shows it, decides at the close whether it counts as watched (15 s on
// screen), reports every close to the game server and hands the outcome to the flow.
//
// The SDK may call a shown advert's callbacks from its own thread: every callback is posted to
// the frame loop before it touches anything.
//
// Setting "adverts.devHost" (false unless set): a development host without the SDK, where no
// unit is loaded and every advert counts as watched.
class RewardVideoCSJ : public Singleton<RewardVideoCSJ> {
 public:
  static constexpr int64_t CACHE_SECONDS = 3000;
  static constexpr int64_t WATCH_SECONDS = 15;

  // Results of one load.
  class RewardVideoAdListener : public engine::RewardVideoAdListener {
   public:
    explicit RewardVideoAdListener(RewardVideoCSJ* e) : example(e) {}
    RewardVideoCSJ* example;
    void OnError(int32_t code, const std::string& message) override;
    void OnRewardVideoAdLoad(const engine::RewardAdInfo& ad) override;
    void OnRewardVideoAdCached() override;
  };

  // Events of one shown advert.
  class RewardAdInteractionListener : public engine::RewardAdInteractionListener {
   public:
    explicit RewardAdInteractionListener(RewardVideoCSJ* e) : example(e) {}
    RewardVideoCSJ* example;
    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError(int32_t errCode, const std::string& errMsg) override;
    void OnRewardVerify(bool rewardVerify) override;
    void OnRewardVerifyFail() override;
    void OnSkippedVideo() override;
    void OnWaterfallRitFillFail(const std::string& fillFailMessageInfo) override;
    void OnAdShowFailed(int32_t errcode, const std::string& errorMsg) override;
    void OnViewRenderFail(int32_t code, const std::string& message) override;
  };

  engine::AdManager* mAdManager = nullptr;
  std::optional<engine::AdPrivacyConfig> privacyConfig;
  static inline int32_t isClickAd = 0;
  static inline bool _isLoaded = false;
  static inline bool isCompleted = false;
  static inline int64_t play_time = 0;  // second the showing started; at the close, seconds shown
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    isClickAd = 0;
    _isLoaded = isCompleted = false;
    play_time = 0;
  });
  int32_t errorCount = 0;
  int64_t loadTime = 0;

  static bool DevHost();

  void Init();
  void LoadExpressRewardAd(AdPlayType type);
  void ShowExpressRewardAd(AdPlayType type);
  // A unit is cached and at most 3000 s old; an older one is dropped.
  bool IsLoaded();
  engine::RewardVideoOption getRewardVideoTTVideoOption(bool muted);
  void SetPrivacyConfig();
  void DisposeAds() {}

  // The eCPM value reported for a watched advert: "2" when the SDK gave no text; else the text
  // before its first '.', less its last two characters, or "1" when that leaves nothing.
  static std::string CpmReport(const std::optional<std::string>& ecpm);

 private:
  friend class Singleton<RewardVideoCSJ>;
  RewardVideoCSJ() = default;
  engine::AdManager* Manager();
  // The close of the shown advert, on the frame thread.
  void AdClosed();
};
