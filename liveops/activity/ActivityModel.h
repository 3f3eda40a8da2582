#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/Singleton.h"

// Condition codes of the 7-day welcome activity.
enum class ACTIVITY_TASK_COND_TYPE : int32_t {
  sign = 1,
  stage = 2,
  lbox = 3,
  limit = 4,
  power = 5,
  adv = 6,
  vip = 7,
  bronze = 8,
};

// The welcome activity.
// INTERIM: the welcome activity is not built; it never runs, TaskCond and NewGameActivityTask do nothing.
class ActivityModel : public Singleton<ActivityModel> {
 public:
  static inline int32_t wlc_activity = 0;
  static inline int32_t wlc_day = 0;
  // Server switches and periods from the configuration reply; not saved.
  static inline int32_t consume_activity = 0;
  static inline int32_t xinwu_activity = 0;
  static inline int32_t task_activity = 0;
  static inline std::vector<std::string> xinwu_period;
  static inline std::vector<std::string> task_period;
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    wlc_activity = wlc_day = 0;
    consume_activity = xinwu_activity = task_activity = 0;
    xinwu_period.clear();
    task_period.clear();
  });
  void TaskCond(ACTIVITY_TASK_COND_TYPE type, int32_t num) {}
  void NewGameActivityTask() {}
};
