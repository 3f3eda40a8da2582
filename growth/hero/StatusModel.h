#pragma once

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"

// The timed boosts: their multipliers and the change event.
// INTERIM: the boosts are not built; none runs, Init does nothing and every rate keeps its start value (attack 1).
class StatusModel : public Singleton<StatusModel> {
 public:
  static inline JXEventType<> event_update;
  // The attack multiplier: 1.5 while the attack boost runs, else 1.
  static inline float adb_rate = 1.0f;
  static inline float exp_rate = 1.0f;
  static inline float wlv_exp_rate = 1.0f;
  // Server second at which the experience boost ends; 0 while none was ever bought.
  static inline int32_t exp_rate_time = 0;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    event_update.Clear();
    adb_rate = exp_rate = wlv_exp_rate = 1.0f;
    exp_rate_time = 0;
  });

  // Run at login success.
  void Init() {}
  // Raises event_update when it has subscribers.
  static void UpdateData() { event_update.Invoke(); }

 private:
  friend class Singleton<StatusModel>;
  StatusModel() = default;
};
