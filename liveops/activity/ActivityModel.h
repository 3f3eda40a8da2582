#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// Condition codes of the 7-day welcome activity.
enum class ACTIVITY_TASK_COND_TYPE : int32_t {
  none = 0,
  sign = 1,
  stage = 2,
  lbox = 3,
  limit = 4,
  power = 5,
  adv = 6,
  vip = 7,
  bronze = 8,
};

// One welcome-activity task: its row, its progress and whether it was claimed.
class ActivityTaskVo {
 public:
  int32_t id = 0;
  int32_t num = 0;  // progress
  Row<Base_activity_task> basic;  // an empty row for an id not in the table
  int32_t reward = 0;  // 1 once claimed

  // A progress of 0 is seeded from the game state (NewTaskCond).
  ActivityTaskVo(int32_t id, int32_t num, int32_t reward);

  bool IsCompete() const { return num >= basic->num; }
  // "0/1" or "1/1" for a done-or-not row (type 9), else progress "/" target.
  std::string CondStr() const;
  void NewTaskCond();
};

using ActivityTaskVoList = std::vector<std::shared_ptr<ActivityTaskVo>>;

// The welcome activity: a day counter that steps once on each new day the game runs while the
// server keeps it on, and the tasks of the activity days, which count reports while the counter
// is at most 7 and pay once when claimed.
class ActivityModel : public Singleton<ActivityModel> {
 public:
  static constexpr int32_t LAST_DAY = 7;

  // Server switches and periods from the configuration reply; not saved.
  static inline int32_t wlc_activity = 0;
  static inline int32_t consume_activity = 0;
  static inline int32_t xinwu_activity = 0;
  static inline int32_t task_activity = 0;
  static inline std::vector<std::string> xinwu_period;
  static inline std::vector<std::string> task_period;

  static inline int32_t wlc_day = 0;  // the day counter
  static inline int32_t ts = 0;  // start of the day of the last day-counter step
  static inline JXEventType<> event_update;  // the list or the day changed
  static inline JXEventType<std::shared_ptr<ActivityTaskVo>> event_updateVo;  // one task changed
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    wlc_activity = wlc_day = ts = 0;
    consume_activity = xinwu_activity = task_activity = 0;
    xinwu_period.clear();
    task_period.clear();
    event_update.Clear();
    event_updateVo.Clear();
  });

  ActivityTaskVoList list;
  // Saved counters that nothing in play changes.
  int32_t total_adv = 0;
  int32_t total_lbox = 0;
  int32_t total_vip = 0;

  // The activity counts reports: switched on and the counter at most 7.
  static bool Running() { return wlc_activity > 0 && wlc_day <= LAST_DAY; }

  // Start-up: the activity-version check, one task per table row, the day step hooked.
  void Init();
  // Applies one report to every task of the code: sign sets once the amount reaches the
  // target, lbox, adv and unknown codes add, the other codes set.
  void TaskCond(ACTIVITY_TASK_COND_TYPE type, int32_t num);
  // Pays a task of the list that is claimable (its day has come, reached, not claimed) once,
  // and saves; false, with nothing changed, otherwise.
  bool SubmitTask(std::shared_ptr<ActivityTaskVo> vo);
  // A new game: one unseeded-progress task per table row, in row order; no event.
  void NewGameActivityTask();
  // Appends a task for every table row that has none in the list; event_update when any was.
  void LoadConfigData();
  // Every second: the first tick of a new day with the switch on steps the counter.
  void OnTimer();
  void SetData(ActivityTaskVoList l);
  // The server's activity version above the applied one clears the consumption points and
  // takes the version.
  void CheckVersion();
  // The timed task event: switched on and now within the first two period entries.
  static bool TimedEventOn();

  static Row<Base_activity_task> GetBasic(int32_t id) {
    return ConfigData::GetBasic(ConfigData::activityTaskDic, id, true);
  }

 private:
  friend class Singleton<ActivityModel>;
  ActivityModel() = default;
};
