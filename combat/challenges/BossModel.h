#pragma once
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The day's boss counters: what the fight and the maps use.
// INTERIM: the bosses are not built; Init and KillBoss do nothing, num stays 0, both drop rates return 0.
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

  // At login: the daily reset.
  void Init() {}
  // A boss was killed.
  void KillBoss() {}
  // The voucher-pack and red-star chances of a boss level, in ten-thousandths.
  static int32_t BossVoucherRate(int32_t level) { return 0; }
  static int32_t BossGemRate(int32_t level) { return 0; }

 private:
  friend class Singleton<BossModel>;
  BossModel() = default;
};
