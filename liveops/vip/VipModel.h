#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// VIP state. Levels, points and the advert-free card come with the VIP features; until then
// the player has no VIP level and watches every advert.
class VipModel : public Singleton<VipModel> {
 public:
  int32_t vip = 0;
  bool SkipAd() const { return false; }
};
