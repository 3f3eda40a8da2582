#pragma once
#include <string>

#include "framework/core/Singleton.h"

// The advertising SDK's ids. The application id and the rewarded placement id are settings
// ("adverts.appId", "adverts.placementId"), read when the holder is first used.
class AdConfigCSJ : public Singleton<AdConfigCSJ> {
 public:
  std::string appid;
  std::string GroMorePosId;  // rewarded unit, kind CSJ_RewardAd
  std::string GroMoreFullPosId;  // full-screen unit; unused
  std::string GroMoreMPosId;  // fallback rewarded unit, kind CSJ_MRewardAd

  // Initialises the SDK with the application id; adverts show on the top layer.
  void RestAppId();
  void CheckIDFA() {}

 private:
  friend class Singleton<AdConfigCSJ>;
  AdConfigCSJ();
};
