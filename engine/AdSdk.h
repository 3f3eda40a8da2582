#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Widgets.h"

namespace engine {

// Stand-in for the rewarded-video advertising SDK of the phone. Nothing here comes from a real
// SDK: it offers the operations and callbacks the game's binding expects and plays an advert
// as a timed window.
//
// Threads: the load results arrive on the frame thread, from Poll (a frame service of the scene,
// rank 200, from the stand-in's first use), never from inside the call that asked for the load. The callbacks of a
// shown advert arrive, as on a phone, from the SDK's own thread unless the fill says otherwise; a listener must hand
// them to the frame thread itself (Scene::Post).
//
// The advert window is the template "AdSdk/RewardVideo" built under the node the host
// ("activity") gives when the advert is shown: a countdown text, an action bar button and a
// close button that works at any time. The video ends after the fill's length; closing before
// that skips it.

struct RewardVideoOption {
  bool muted = false;
};

// What a load asks for.
struct RewardAdRequest {
  std::string placementId;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  std::string rewardName;
  int32_t rewardAmount = 0;
  std::string userId;
  std::string mediaExtra;
  bool expressRender = false;
  RewardVideoOption option;
};

struct AdPrivacyConfig {
  bool limitPersonalAds = false;
  bool canUseLocation = false;
  double longitude = 0;
  double latitude = 0;
  bool notAdult = false;
  bool limitProgrammaticAds = false;
  bool canUsePhoneState = false;
  bool canUseWifiState = false;
  bool canUseWriteExternal = false;
};

// A loaded unit, as the load callback reports it.
struct RewardAdInfo {
  std::string placementId;
};

// Results of one load: exactly one of OnError or (OnRewardVideoAdLoad, then OnRewardVideoAdCached).
class RewardVideoAdListener {
 public:
  virtual ~RewardVideoAdListener() = default;
  virtual void OnError(int32_t code, const std::string& message) = 0;
  virtual void OnRewardVideoAdLoad(const RewardAdInfo& ad) = 0;
  virtual void OnRewardVideoAdCached() = 0;
};

// Events of one shown advert; a shown advert always ends with OnAdClose, a show that fails with
// OnAdShowFailed and nothing after it.
class RewardAdInteractionListener {
 public:
  virtual ~RewardAdInteractionListener() = default;
  virtual void OnAdShow() = 0;
  virtual void OnAdVideoBarClick() = 0;
  virtual void OnAdClose() = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnVideoError(int32_t errCode, const std::string& errMsg) = 0;
  virtual void OnRewardVerify(bool rewardVerify) = 0;
  virtual void OnRewardVerifyFail() = 0;
  virtual void OnSkippedVideo() = 0;
  virtual void OnWaterfallRitFillFail(const std::string& fillFailMessageInfo) = 0;
  virtual void OnAdShowFailed(int32_t errcode, const std::string& errorMsg) = 0;
  virtual void OnViewRenderFail(int32_t code, const std::string& message) = 0;
};

// How the stand-in fills requests. Defaults come from the settings "adSdk.loadSucceeds",
// "adSdk.loadLatency", "adSdk.videoSeconds", "adSdk.ecpm" (a text, or null for none),
// "adSdk.ecpmFails", "adSdk.showFails" and "adSdk.sdkThread", read when the SDK is initialised.
struct AdFill {
  bool loadSucceeds = true;
  double loadLatency = 2.0;  // seconds of real time from the request to its result
  int32_t errorCode = 20001;
  std::string errorMessage = "no ad to fill";
  bool showFails = false;
  double videoSeconds = 30;  // the video's length; the close button works before that
  std::optional<std::string> ecpm = std::string("1234.56");  // pre-eCPM of a unit shown from now on
  bool ecpmFails = false;  // reading the eCPM of a unit shown from now on fails
  bool sdkThread = true;  // interaction callbacks from the SDK's thread (else the frame thread)
};

// The SDK's manager object.
class AdManager {
 public:
  RewardVideoOption GetRewardVideoOption(bool muted) const { return RewardVideoOption{muted}; }
  // Starts one load; its result comes from a later Poll.
  void LoadRewardVideoAd(const RewardAdRequest& request, std::shared_ptr<RewardVideoAdListener> listener);
  // Shows the cached unit (which is used up), or reports OnAdShowFailed when none is cached.
  void ShowRewardVideoAd(std::shared_ptr<RewardAdInteractionListener> listener);
  // The pre-eCPM text of the unit shown last: false when reading fails; `text` is empty
  // (nullopt) when the network gives none.
  bool GetShowEcpm(std::optional<std::string>& text) const;
  void SetPrivacyConfig(const AdPrivacyConfig& config);
};

class AdSdk {
 public:
  // The SDK's initialiser. `activity` gives the node adverts and toasts are shown under.
  static void Init(std::function<Node*()> activity, const std::string& appId);
  static AdManager* GetAdManager();
  // A toast of the platform, shown over the game for two seconds.
  static void ShowToast(const std::string& text);
  // Delivers the load results that are due. Run by the frame loop.
  static void Poll();

  // Stand-in controls and records, for tests and the headless runner (frame thread only).
  static AdFill& Fill();
  static bool Initialized();
  static const std::string& AppId();
  static const std::vector<RewardAdRequest>& Requests();  // every load asked for, in order
  static size_t PendingLoads();
  static bool HasCachedUnit();
  static bool Showing();  // an advert window is open
  static const std::vector<std::string>& Toasts();  // every toast shown, in order
  static const std::optional<AdPrivacyConfig>& PrivacyConfig();
  // Waits until the SDK's thread has delivered every callback handed to it.
  static void WaitCallbacks();
  // The thread that delivered the last interaction callback.
  static std::thread::id LastCallbackThread();
};

// The advert window's component (template "AdSdk/RewardVideo").
class AdSdkPlayer : public Behaviour, public Bindable {
 public:
  Text* countdown = nullptr;
  Button* barBtn = nullptr;
  Button* closeBtn = nullptr;

  void Bind(Binder& b) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts the video for this listener.
  void Begin(std::shared_ptr<RewardAdInteractionListener> listener, double seconds);
  void Close();
  void ClickBar();
  bool ended() const { return ended_; }

 private:
  void Refresh();
  std::shared_ptr<RewardAdInteractionListener> listener_;
  double start_ = 0;
  double seconds_ = 0;
  bool ended_ = false;
};

}  // namespace engine
