#pragma once
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// VIP state.
// INTERIM: VIP levels, points and the advert-free card are not built; vip stays 0, StartGame and KillBoss do nothing.
class VipModel : public Singleton<VipModel> {
 public:
  int32_t vip = 0;
  bool on = false;  // the advert-free card
  int32_t advnum = 0;  // today's advert count, as the server counts it
  static inline float vip_exp_rate = 0;  // the VIP level's experience bonus, as a fraction
  static inline JXEventType<> event_update;  // the VIP state changed
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {  // between tests
    vip_exp_rate = 0;
    event_update.Clear();
  });
  int32_t boss_num = 0;  // VIP boss attempts left today
  // Adverts are paid at once without being shown.
  bool SkipAd() const { return on || advnum > 19; }
  // Opens the recharge offers and sets the VIP level from the stored points.
  void StartGame() {}
  // A VIP boss was killed.
  void KillBoss() {}
};
