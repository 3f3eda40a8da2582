#pragma once
#include "framework/core/Singleton.h"

// The game store's account login and analytics start. The store is not on this platform: the
// login does not happen, and the analytics start, run once 360 s after launch, has nothing to
// start.
class TapSDKModel : public Singleton<TapSDKModel> {
 public:
  void Init();
  bool analyticsStarted = false;

 private:
  void StartAnalytics();
};
