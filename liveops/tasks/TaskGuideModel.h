#pragma once
#include <cstdint>

#include "engine/ResetHooks.h"
#include "framework/core/Singleton.h"
#include "liveops/tasks/TaskVo.h"

// Where a task's "前往" leads: records the request and opens the window of its target.
class TaskGuideModel : public Singleton<TaskGuideModel> {
 public:
  static inline TASK_GUIDE_TYPE guide_type = TASK_GUIDE_TYPE::a0;
  static inline int32_t guide_param = 0;  // the task's target; nothing reads it back
  // Between tests (test support only).
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    guide_type = TASK_GUIDE_TYPE::a0;
    guide_param = 0;
  });

  // 1 the hero panel, 2 the skill window, 3 the bag's goods tab, 4 the forge panel, 5 and 7
  // the adventure panel's dungeons, 6 its bosses, 8 the shop, 9 the loot boxes; any other
  // target opens nothing.
  static void Guide(int32_t type, int32_t param);
};
