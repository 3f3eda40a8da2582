/*
 * Answers store login, token and profile requests locally, with outcomes chosen by the fill. Each
 * request goes through Later, so its callback runs from the scene's posted work in a later frame
 * and never inside the call. The login session lives in a file that is read again for every
 * request, while the fill, the client id and the counters are process-wide state.
 */
#include "engine/StoreSdk.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SecureRandom.h"
#include "engine/Settings.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr const char* kSessionFile = "store_session.json";
constexpr std::string_view kHex = "0123456789abcdef";

struct Session {
  std::string kid, token, openid;
};

struct State {
  bool initialized = false;
  std::string clientId;
  StoreFill fill;
  int interactive = 0;
  std::vector<StoreAnalyticsConfig> analytics;
};

State& S() {
  static auto* s = new State();
  return *s;
}

std::string SessionPath() { return Files::PersistentDir() + "/" + kSessionFile; }

// All three fields or nothing: a missing, empty or non-text field counts as not logged in.
std::optional<Session> LoadSession() {
  auto text = Files::ReadText(SessionPath());
  if (!text) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  Session s;
  for (auto [key, field] : {std::pair{"kid", &s.kid}, std::pair{"token", &s.token}, std::pair{"openid", &s.openid}}) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return std::nullopt;
    *field = it->get<std::string>();
  }
  return s;
}

void SaveSession(const Session& s) {
  nlohmann::json j = {{"kid", s.kid}, {"token", s.token}, {"openid", s.openid}};
  // A failed write does not fail the login, but later requests read the file and will not find
  // this session there.
  if (!Files::WriteAtomic(SessionPath(), j.dump())) Log::Warn("store sdk: cannot keep the login session");
}

// Runs fn at the start of the first frame after the fill's latency.
void Later(std::function<void()> fn) {
  double latency = S().fill.latency;
  if (!(latency > 0)) latency = 0;  // also NaN
  // The wait is capped at an hour: a latency of 5000 becomes 3600 seconds.
  double due = Time::realtimeSinceStartup() + std::min(latency, 3600.0);
  // A named function lets the lambda post itself again. Posted work added during a frame runs in
  // the next, so this checks the clock once a frame; Scene::Reset drops the waiter, and then
  // neither callback is called.
  struct Waiter {
    static void Post(double due, std::function<void()> fn) {
      Scene::Current().Post([due, fn = std::move(fn)]() mutable {
        if (Time::realtimeSinceStartup() >= due) fn();
        else Post(due, std::move(fn));
      });
    }
  };
  Waiter::Post(due, std::move(fn));
}

void ReadFillSettings(StoreFill& f) {
  if (Settings::Has("storeSdk.loginResult")) f.loginResult = Settings::String("storeSdk.loginResult", f.loginResult);
  if (Settings::Has("storeSdk.profileFails")) f.profileFails = Settings::Bool("storeSdk.profileFails", f.profileFails);
  if (Settings::Has("storeSdk.latency")) f.latency = Settings::Number("storeSdk.latency", f.latency);
  if (Settings::Has("storeSdk.playerName")) f.playerName = Settings::String("storeSdk.playerName", f.playerName);
}

StoreError NotInitialised() { return {3, "sdk not initialised"}; }

}  // namespace

void StoreSdk::Init(const std::string& clientId) {
  State& s = S();
  // Only the first Init reads the settings, so changes made through Fill() after it survive
  // another Init.
  if (!s.initialized) ReadFillSettings(s.fill);
  s.initialized = true;
  s.clientId = clientId;
  Log::Info("store sdk: initialised");
}

void StoreSdk::GetCurrentAccessToken(TokenDone ok, Failed fail) {
  Later([ok = std::move(ok), fail = std::move(fail)] {
    // Checked when the answer is due, not when the request is made, so an Init in between is
    // enough.
    if (!S().initialized) return fail(NotInitialised());
    std::optional<Session> session = LoadSession();
    if (!session) return fail({1, "no player is logged in"});
    ok({session->kid, session->token});
  });
}

void StoreSdk::Login(TokenDone ok, Failed fail) {
  // Counted on request, so cancelled and failed logins count too.
  ++S().interactive;
  Later([ok = std::move(ok), fail = std::move(fail)] {
    State& s = S();
    if (!s.initialized) return fail(NotInitialised());
    // "cancel" gives error 2, "ok" a session, and any other text error 500.
    if (s.fill.loginResult == "cancel") return fail({2, "login cancelled"});
    if (s.fill.loginResult != "ok") return fail({500, "store service unavailable"});
    // Every login draws a new openid as well, so logging in again does not bring back the earlier
    // identity.
    Session session{SecureRandom::Key(kHex, 16), SecureRandom::Key(kHex, 40), SecureRandom::Key(kHex, 24)};
    SaveSession(session);
    ok({session.kid, session.token});
  });
}

void StoreSdk::FetchProfile(std::function<void(const StoreProfile&)> ok, Failed fail) {
  Later([ok = std::move(ok), fail = std::move(fail)] {
    State& s = S();
    if (!s.initialized) return fail(NotInitialised());
    std::optional<Session> session = LoadSession();
    // Comes before profileFails: without a session the error is 1 even when profiles are set to
    // fail.
    if (!session) return fail({1, "no player is logged in"});
    if (s.fill.profileFails) return fail({503, "profile unavailable"});
    ok({s.fill.playerName, session->openid});
  });
}

// Requests still waiting see the logout too, since they load the session only when they run.
void StoreSdk::Logout() { std::remove(SessionPath().c_str()); }

void StoreSdk::InitAnalytics(const StoreAnalyticsConfig& config) {
  S().analytics.push_back(config);
  Log::Info("store analytics: initialised");
}

// Changes through this reference also reach waiting requests, except for latency, which was read
// when they were made.
StoreFill& StoreSdk::Fill() { return S().fill; }
bool StoreSdk::Initialized() { return S().initialized; }
const std::string& StoreSdk::ClientId() { return S().clientId; }
int StoreSdk::InteractiveLogins() { return S().interactive; }
const std::vector<StoreAnalyticsConfig>& StoreSdk::AnalyticsInits() { return S().analytics; }

}  // namespace engine
