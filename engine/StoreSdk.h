#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Stand-in for the game store's account SDK and analytics SDK. Nothing here comes from a real
// SDK: it offers the operations the game's store login expects.
//
// Every result arrives on the frame thread at the start of a frame (Scene::Post), after the
// fill's latency of real time, never from inside the call that asked for it. A login leaves
// its session in "store_session.json" of the persistent folder, so the next start finds the
// cached token; the token is a secret and never logged.
//
// The interactive login stands for the store's own login page; the fill decides how the player
// answers it.

struct StoreError {
  int32_t code = 0;
  std::string message;
};

struct StoreAccessToken {
  std::string kid;
  std::string token;
};

struct StoreProfile {
  std::string name;
  std::string openid;
};

struct StoreAnalyticsConfig {
  std::string clientId;
  std::string channel;
  std::string gameVersion;
  bool isCN = false;
};

// How the stand-in answers. Read from the settings "storeSdk.loginResult" ("ok", "cancel" or
// "error": the player's answer to the interactive login), "storeSdk.profileFails",
// "storeSdk.latency" (seconds) and "storeSdk.playerName" when the SDK is initialised.
struct StoreFill {
  std::string loginResult = "ok";
  bool profileFails = false;
  double latency = 0.2;
  std::string playerName = "雾岚旅人";
};

class StoreSdk {
 public:
  using TokenDone = std::function<void(const StoreAccessToken&)>;
  using Failed = std::function<void(const StoreError&)>;

  // The account SDK's initialiser, with the game's client id.
  static void Init(const std::string& clientId);
  // The token of the player logged in on this device; fails (code 1) when nobody is.
  static void GetCurrentAccessToken(TokenDone ok, Failed fail);
  // The store's interactive login; a success is cached for the next start.
  static void Login(TokenDone ok, Failed fail);
  // The logged-in player's profile.
  static void FetchProfile(std::function<void(const StoreProfile&)> ok, Failed fail);
  // Forgets the cached login.
  static void Logout();
  // The analytics SDK's initialiser.
  static void InitAnalytics(const StoreAnalyticsConfig& config);

  // Stand-in controls and records, for tests and the headless runner (frame thread only).
  static StoreFill& Fill();
  static bool Initialized();
  static const std::string& ClientId();
  static int InteractiveLogins();
  static const std::vector<StoreAnalyticsConfig>& AnalyticsInits();
};

}  // namespace engine
