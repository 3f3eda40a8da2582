/*
 * Simulates a rewarded advert from load to close, with two separate callback paths. A load is
 * queued with its outcome already decided; Poll later reports it on the frame thread and keeps a
 * successful unit as the cached one. Showing spends that unit and opens a window whose AdSdkPlayer
 * times the video and sends its events through Deliver, to a worker thread or straight to the
 * listener. State has no lock and belongs to the frame thread, while the worker's queue and flags
 * are shared under its mutex. Init has to come first, or loads and shows end in an error.
 */
#include "engine/AdSdk.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>

#include "engine/Log.h"
#include "engine/ResetHooks.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/StopSignals.h"
#include "engine/Time.h"

namespace engine {

REGISTER_COMPONENT(AdSdkPlayer);

namespace {

const TemplatePath kAdvertTemplate("AdSdk/RewardVideo");

// One advert. The two eCPM fields stay at their defaults while it is cached and are filled in when
// it is shown; an unset ecpm means there is no price text, whereas ecpmFails makes the reading
// itself fail.
struct Unit {
  std::string placementId;
  std::optional<std::string> ecpm;
  bool ecpmFails = false;
};

// A load waiting for its time. Success or error is settled when the request is made, so changing
// the fill afterwards does not alter loads already on their way. The due time is on the
// realtimeSinceStartup clock.
struct PendingLoad {
  double due = 0;
  RewardAdRequest request;
  std::shared_ptr<RewardVideoAdListener> listener;
  bool succeeds = true;
  int32_t code = 0;
  std::string message;
  Unit unit;
};

// At most one unit is cached, and a later successful load replaces it. The shown unit outlives its
// window, so its eCPM can still be read after the advert has closed.
struct State {
  bool initialized = false;
  std::string appId;
  std::function<Node*()> activity;
  AdManager manager;
  AdFill fill;
  std::vector<RewardAdRequest> requests;
  std::vector<PendingLoad> pending;
  std::optional<Unit> cached;
  std::optional<Unit> shown;
  AdSdkPlayer* player = nullptr;
  std::vector<std::string> toasts;
  std::optional<AdPrivacyConfig> privacy;
};

// From its first use the stand-in delivers its due load results every frame, as a frame service
// ranked after the HTTP client's (100).
State& S() {
  // Allocated once and never freed, so it stays usable during program exit. The frame service is
  // registered in the same step and therefore just once.
  static auto* s = [] {
    Scene::Current().AddFrameService(200, &AdSdk::Poll);
    return new State();
  }();
  return *s;
}

// The SDK's own thread: runs the interaction callbacks in the order they were handed to it.
struct Worker {
  std::mutex m;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<std::function<void()>> queue;
  bool busy = false;
  bool started = false;
  bool failed = false;
  std::thread::id last;

  void Loop() {
    std::unique_lock<std::mutex> lk(m);
    for (;;) {
      // The predicate guards against spurious wake-ups and against work queued before the wait
      // began.
      wake.wait(lk, [&] { return !queue.empty(); });
      auto fn = std::move(queue.front());
      queue.pop_front();
      // Set before the lock is released, so that WaitCallbacks cannot see an empty queue and an
      // idle worker while a callback is still running.
      busy = true;
      last = std::this_thread::get_id();
      // Callbacks run unlocked, because they may call Deliver or LastCallbackThread, which take
      // the same mutex.
      lk.unlock();
      fn();
      lk.lock();
      busy = false;
      if (queue.empty()) idle.notify_all();
    }
  }
};

Worker& W() {
  // Never freed, since the detached thread keeps using it until the process ends.
  static auto* w = new Worker();
  return *w;
}

// The inner block releases the mutex before the callback runs; a callback that led back to Deliver
// would otherwise lock it twice on one thread.
void RunHere(const std::function<void()>& fn) {
  {
    std::lock_guard<std::mutex> lk(W().m);
    W().last = std::this_thread::get_id();
  }
  fn();
}

// Hands an interaction callback to the SDK's thread, or runs it here when the fill says so
// (or when no thread can be started).
void Deliver(std::function<void()> fn) {
  Worker& w = W();
  if (!S().fill.sdkThread) return RunHere(fn);
  {
    std::lock_guard<std::mutex> lk(w.m);
    // The thread is started by the first callback that needs it. After one failed start no other
    // is tried, and callbacks run on the calling thread from then on.
    if (!w.started && !w.failed) {
      try {
        std::thread([&w] {
          StopSignals::BlockInThisThread();  // they belong to the frame thread
          w.Loop();
        }).detach();
        w.started = true;
      } catch (const std::system_error&) {
        w.failed = true;
        Log::Warn("ad sdk: cannot start its thread; callbacks run on the frame thread");
      }
    }
    if (w.started) {
      w.queue.push_back(std::move(fn));
      w.wake.notify_one();
      return;
    }
  }
  // Reached after the lock is released, as RunHere takes it again. The callback is still intact
  // here, since it is moved away solely on the path that returns.
  RunHere(fn);
}

// A setting that is absent leaves the current value in place.
void ReadFillSettings(AdFill& f) {
  if (Settings::Has("adSdk.loadSucceeds")) f.loadSucceeds = Settings::Bool("adSdk.loadSucceeds", f.loadSucceeds);
  if (Settings::Has("adSdk.loadLatency")) f.loadLatency = Settings::Number("adSdk.loadLatency", f.loadLatency);
  if (Settings::Has("adSdk.videoSeconds")) f.videoSeconds = Settings::Number("adSdk.videoSeconds", f.videoSeconds);
  if (Settings::Has("adSdk.ecpmFails")) f.ecpmFails = Settings::Bool("adSdk.ecpmFails", f.ecpmFails);
  if (Settings::Has("adSdk.showFails")) f.showFails = Settings::Bool("adSdk.showFails", f.showFails);
  if (Settings::Has("adSdk.sdkThread")) f.sdkThread = Settings::Bool("adSdk.sdkThread", f.sdkThread);
  const nlohmann::json& all = Settings::All();
  // The price text is read from the raw JSON because null has a meaning of its own: a string sets
  // it, any other value clears it, and a missing key keeps the default.
  auto sdk = all.find("adSdk");
  if (sdk != all.end() && sdk->is_object()) {
    auto e = sdk->find("ecpm");
    if (e != sdk->end()) {
      if (e->is_string()) f.ecpm = e->get<std::string>();
      else f.ecpm.reset();
    }
  }
}

// Limits the delay to between 0 and 3600 seconds, so even an infinite setting yields a load that
// comes due. A result of 0 makes it due at the next Poll.
double Latency(double v) {
  if (!(v > 0)) return 0;  // also NaN
  return std::min(v, 3600.0);
}

// Removes itself two seconds after it was shown.
class AdSdkToast : public Behaviour {
 public:
  void Start() override {
    Invoke(2.0f, [this] { Node::Destroy(node()); });
  }
};

}  // namespace

// ---- AdSdk ----

void AdSdk::Init(std::function<Node*()> activity, const std::string& appId) {
  State& s = S();
  s.activity = std::move(activity);
  s.appId = appId;
  // Settings are read on the first call alone, so a repeated Init replaces the host and the app id
  // but keeps changes made to the fill in between.
  if (!s.initialized) ReadFillSettings(s.fill);
  s.initialized = true;
  Log::Info("ad sdk: initialised");
}

AdManager* AdSdk::GetAdManager() { return &S().manager; }

void AdSdk::ShowToast(const std::string& text) {
  State& s = S();
  // Recorded before the host is looked up, so toasts with nowhere to appear are still listed.
  s.toasts.push_back(text);
  Node* host = s.activity ? s.activity() : nullptr;
  if (!host) return;
  Node* n = Node::Create("AdSdkToast", host);
  n->isRect = true;
  n->size = {500, 60};
  n->localPosition = {0, -300, 0};
  n->AddComponent<Text>()->text = text;
  n->AddComponent<AdSdkToast>();
}

void AdSdk::Poll() {
  State& s = S();
  if (s.pending.empty()) return;
  double now = Time::realtimeSinceStartup();
  // Due loads are moved out before any listener runs, because a listener that starts another load
  // appends to pending and would invalidate the iterators. They are reported in the order of their
  // requests, even if a later one was due earlier.
  std::vector<PendingLoad> due;
  for (auto it = s.pending.begin(); it != s.pending.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = s.pending.erase(it);
    } else {
      ++it;
    }
  }
  // A listener may start the next load; it joins the pending list for a later Poll.
  for (auto& p : due) {
    if (!p.succeeds) {
      p.listener->OnError(p.code, p.message);
      continue;
    }
    // Cached before the listener is told, so it can show the advert from within either callback.
    s.cached = p.unit;
    p.listener->OnRewardVideoAdLoad(RewardAdInfo{p.unit.placementId});
    p.listener->OnRewardVideoAdCached();
  }
}

AdFill& AdSdk::Fill() { return S().fill; }
bool AdSdk::Initialized() { return S().initialized; }
const std::string& AdSdk::AppId() { return S().appId; }
const std::vector<RewardAdRequest>& AdSdk::Requests() { return S().requests; }
size_t AdSdk::PendingLoads() { return S().pending.size(); }
bool AdSdk::HasCachedUnit() { return S().cached.has_value(); }
bool AdSdk::Showing() { return S().player != nullptr; }
const std::vector<std::string>& AdSdk::Toasts() { return S().toasts; }
const std::optional<AdPrivacyConfig>& AdSdk::PrivacyConfig() { return S().privacy; }

// Must not be called from a callback on the SDK's thread: busy stays true until that callback
// returns, so the wait would never end. If no thread was started it returns at once.
void AdSdk::WaitCallbacks() {
  Worker& w = W();
  std::unique_lock<std::mutex> lk(w.m);
  w.idle.wait(lk, [&] { return w.queue.empty() && !w.busy; });
}

std::thread::id AdSdk::LastCallbackThread() {
  std::lock_guard<std::mutex> lk(W().m);
  return W().last;
}

// ---- AdManager ----

void AdManager::LoadRewardVideoAd(const RewardAdRequest& request, std::shared_ptr<RewardVideoAdListener> listener) {
  State& s = S();
  // The request is recorded even without a listener, but then nothing is queued and no unit gets
  // cached.
  s.requests.push_back(request);
  if (!listener) return;
  PendingLoad p;
  p.request = request;
  p.listener = std::move(listener);
  // With the default latency of 2 seconds, a load requested at 10.0 is reported by the first Poll
  // at or after 12.0. Errors wait just as long as successes.
  p.due = Time::realtimeSinceStartup() + Latency(s.fill.loadLatency);
  if (!s.initialized) {
    p.succeeds = false;
    p.code = 40000;
    p.message = "sdk not initialised";
  } else if (request.placementId.empty()) {
    p.succeeds = false;
    p.code = 40006;
    p.message = "placement id is empty";
  } else if (!s.fill.loadSucceeds) {
    p.succeeds = false;
    p.code = s.fill.errorCode;
    p.message = s.fill.errorMessage;
  }
  p.unit = Unit{request.placementId, std::nullopt, false};
  s.pending.push_back(std::move(p));
}

void AdManager::ShowRewardVideoAd(std::shared_ptr<RewardAdInteractionListener> listener) {
  State& s = S();
  if (!listener) return;
  auto fail = [&](int32_t code, const char* why) {
    Deliver([listener, code, msg = std::string(why)] { listener->OnAdShowFailed(code, msg); });
  };
  // The refusals differ in what they cost: an open advert or a missing window leaves the cached
  // unit for another try, while the simulated show failure uses it up.
  if (!s.initialized || !s.cached) return fail(40021, "no ad cached");
  if (s.player) return fail(40023, "an ad is on screen");
  if (s.fill.showFails) {
    s.cached.reset();
    return fail(40022, "show failed");
  }
  Node* host = s.activity ? s.activity() : nullptr;
  Node* window = host ? Templates::Load(kAdvertTemplate, host) : nullptr;
  AdSdkPlayer* player = window ? window->GetComponent<AdSdkPlayer>() : nullptr;
  if (!player) {
    if (window) Node::Destroy(window);
    return fail(40024, "no window for the ad");
  }
  s.shown = s.cached;
  // The price is fixed at this moment, so later changes to the fill affect the next advert and not
  // this one.
  s.shown->ecpm = s.fill.ecpm;
  s.shown->ecpmFails = s.fill.ecpmFails;
  s.cached.reset();
  s.player = player;
  window->SetActive(true);
  window->SetAsLastSibling();
  player->Begin(listener, s.fill.videoSeconds);
  // Queued before the window's first Update, so OnAdShow precedes the video's completion.
  Deliver([listener] { listener->OnAdShow(); });
}

bool AdManager::GetShowEcpm(std::optional<std::string>& text) const {
  const State& s = S();
  text.reset();
  // Fails before the first show as well. The text is cleared beforehand, so a failed call leaves
  // no old price in it.
  if (!s.shown || s.shown->ecpmFails) return false;
  text = s.shown->ecpm;
  return true;
}

void AdManager::SetPrivacyConfig(const AdPrivacyConfig& config) { S().privacy = config; }

// ---- AdSdkPlayer ----

void AdSdkPlayer::Bind(Binder& b) {
  b.Bind("countdown", countdown);
  b.Bind("barBtn", barBtn);
  b.Bind("closeBtn", closeBtn);
}

void AdSdkPlayer::Awake() {
  closeBtn->onClick.AddListener([this] { Close(); });
  barBtn->onClick.AddListener([this] { ClickBar(); });
}

void AdSdkPlayer::Begin(std::shared_ptr<RewardAdInteractionListener> listener, double seconds) {
  listener_ = std::move(listener);
  start_ = Time::realtimeSinceStartup();
  // Negative lengths become 0, which completes the video at the first Update; NaN and infinity
  // fall back to 30 seconds.
  seconds_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 86400.0) : 30.0;
  ended_ = false;
  Refresh();
}

void AdSdkPlayer::Refresh() {
  if (ended_) {
    countdown->text = "奖励已获得";
    return;
  }
  // Rounded up so that the countdown reaches 0 only when the time is over: 0.8 seconds left still
  // shows 1.
  double left = std::ceil(seconds_ - (Time::realtimeSinceStartup() - start_));
  countdown->text = std::to_string(static_cast<int>(std::clamp(left, 0.0, 86400.0))) + "秒后可获得奖励";
}

void AdSdkPlayer::Update() {
  if (!listener_ || ended_) return;
  if (Time::realtimeSinceStartup() - start_ >= seconds_) {
    // Set before delivery, so the reward is granted once and a Close from here on does not count
    // as a skip.
    ended_ = true;
    auto l = listener_;
    // Both events travel in one callback, so no click or close can come between completion and
    // reward.
    Deliver([l] {
      l->OnVideoComplete();
      l->OnRewardVerify(true);
    });
  }
  Refresh();
}

void AdSdkPlayer::ClickBar() {
  if (auto l = listener_) Deliver([l] { l->OnAdVideoBarClick(); });
}

void AdSdkPlayer::Close() {
  // Taking the listener out means a second Close or a late bar click reports nothing. The local
  // copy keeps it alive until the callback has run.
  auto l = std::move(listener_);
  listener_.reset();
  if (l) {
    // Copied by value because the window may be gone when the SDK's thread runs the callback.
    bool skipped = !ended_;
    Deliver([l, skipped] {
      if (skipped) l->OnSkippedVideo();
      l->OnAdClose();
    });
  }
  if (S().player == this) S().player = nullptr;
  Node::Destroy(node());
}

// Covers a window removed without Close, for example together with its host; a leftover pointer
// would make later shows fail with 40023. The comparison protects a newer window's entry.
void AdSdkPlayer::OnDestroy() {
  if (S().player == this) S().player = nullptr;
}

// Between tests: the callbacks handed to the SDK's thread are delivered, then the SDK is as
// before its initialisation (its thread stays).
namespace {
const bool kResetHooked = ResetHooks::Add([] {
  AdSdk::WaitCallbacks();
  // Assigned in place, so the pointer returned by GetAdManager stays valid. Waiting first keeps
  // callbacks of one test from running during the next.
  S() = State();
});
}  // namespace

}  // namespace engine
