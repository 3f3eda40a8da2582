#pragma once
#include <string>

#include "framework/core/Singleton.h"

// The game store's account login and analytics start (engine::StoreSdk). Init logs the player
// in from the cached token or interactively (once per process), then reads the store profile;
// a login that fails quits the game, saving it first when one is running. The analytics start
// runs once, on the first tick of the shared 360,000 ms timer.
class TapSDKModel : public Singleton<TapSDKModel> {
 public:
  std::string name;  // the store profile's display name
  std::string openId;  // the store profile's open id
  std::string client_ID;  // the game's client id at the store: setting "store.clientId"
  bool loggedIn = false;
  bool analyticsStarted = false;  // once per process, however often Init runs

  void Init();
  void Login();
  void TapDBInit();

 private:
  friend class Singleton<TapSDKModel>;
  TapSDKModel();
  void LoginFailed(int32_t code, const std::string& message);
  void FetchProfile();
};
