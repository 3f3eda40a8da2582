#pragma once
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The day's boss counters. Only what the fight and the maps use so far: the daily reset, the
// counting of kills and the drop rates come with the bosses.
class BossModel : public Singleton<BossModel> {
 public:
  static constexpr int32_t MAX_BOSS_NUM = 35;
  static inline JXEventType<> event_update;
  static inline int32_t num = 0;  // boss challenges left today; 0 before the first daily reset
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    num = 0;
  });

  // At login: the daily reset comes with the bosses.
  void Init() {}
  // A boss was killed.
  void KillBoss() {}
  // The voucher-pack and red-star chances of a boss level, in ten-thousandths: none yet.
  static int32_t BossVoucherRate(int32_t level) { return 0; }
  static int32_t BossGemRate(int32_t level) { return 0; }

 private:
  friend class Singleton<BossModel>;
  BossModel() = default;
};
