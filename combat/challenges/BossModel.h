#pragma once
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The day's boss counters: challenges left today (35 after each daily reset) and the bought
// sweeps, which carry over from day to day.
class BossModel : public Singleton<BossModel> {
 public:
  static constexpr int32_t MAX_BOSS_NUM = 35;
  static constexpr int32_t RAID_BATCH = 5;  // sweeps bought by one advert
  static inline JXEventType<> event_update;  // num changed by a kill or the daily reset
  static inline int32_t num = 0;  // boss challenges left today; 0 before the first daily reset
  static inline int32_t raid_num = 0;  // sweeps left; never reset
  static inline int32_t ts = 0;  // start of the day num was last reset on
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    num = raid_num = ts = 0;
  });

  // At login: hooks the daily reset onto the one-second timer.
  void Init();
  // A boss was killed (fight, team battle or sweep): one challenge less, never below 0.
  void KillBoss();
  // The daily reset of the one-second tick.
  void OnTimer();
  // The voucher-pack and red-star chances of a boss level, in ten-thousandths.
  static int32_t BossVoucherRate(int32_t level);
  static int32_t BossGemRate(int32_t level);

 private:
  friend class Singleton<BossModel>;
  BossModel() = default;
};
