#pragma once
#include <cstdint>
#include <memory>

#include "engine/ResetHooks.h"
#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "liveops/tasks/TaskVo.h"

// The task hub: the five task lists, the reports that advance them, submitting with its
// rewards and chains, the daily reset at 00:00 UTC+8 and the consumption-version reset. The
// model owns every task in its lists; screens hold the records they show, so a task that its
// list dropped stays valid and submits for nothing.
class TaskModel : public Singleton<TaskModel> {
 public:
  static constexpr int32_t FIRST_TASK = 201;  // the first main quest

  static inline int32_t ts = 0;  // start of the day of the last daily reset
  static inline int32_t consume_init = 0;  // 1 once the consumption list was built
  static inline int32_t daily_reward = 0;  // 1 once today's daily completion reward was claimed
  static inline JXEventType<> event_updateList;  // a list changed (the hub re-sorts first)
  static inline JXEventType<std::shared_ptr<TaskVo>> event_updateVo;  // one task changed or joined
  // Between tests (test support only): the static values above as at start-up.
  static inline const bool resetHooked_ = engine::ResetHooks::Add([] {
    ts = consume_init = daily_reward = 0;
    event_updateList.Clear();
    event_updateVo.Clear();
  });

  TaskVoList achievement;
  TaskVoList daily;
  TaskVoList main;
  TaskVoList vipDaily;
  TaskVoList consume;

  // Applies one report to every list, each by its own rule (add, set or cap).
  void TaskCond(TASK_COND_TYPE type, int32_t num);
  // A killed monster: its type's code (1 to 3) with 1, then the kill code with 1.
  void KillMonster(int32_t typeid_);
  // Pays and removes a complete task that one of the lists holds, appends its next tasks and
  // saves; false, with nothing changed, for a task in no list or not complete.
  bool SubmitTask(std::shared_ptr<TaskVo> vo);
  // A new game's achievements and first main quest.
  void NewGameTask();

  // List setters (the save reader): replace the list and raise event_updateList.
  void SetData(TaskVoList list);
  void SetDaily(TaskVoList list);
  void SetVipDaily(TaskVoList list);
  void SetConsumeTaskList(TaskVoList list);
  void SetMainTaskList(TaskVoList list);

  // At every login: the daily tick, a consumption list for a game without one, and the first
  // main quest announced. Repeated calls do not double the tick.
  void Init();
  // The consumption-version reset. The configuration reply calls it with the server's version
  // once the reply's authenticator checked: a version above the one this game applied rebuilds
  // the consumption list, takes the version and saves; anything else does nothing.
  void ResetTask(int32_t remoteconsume);
  void NewConsume();
  void NewDaily();
  void NewVipDaily();
  // Every second after login: the first tick of a new day rebuilds both daily lists.
  void OnTimer();
  void SortTask();
  // Complete before incomplete, then the higher id first: negative when a comes first.
  static int32_t CompareTask(const TaskVo& a, const TaskVo& b);

  static Row<Base_task> GetBasic(int32_t id) { return ConfigData::GetBasic(ConfigData::taskDic, id, true); }
  // Any achievement, daily or VIP daily task complete; any daily one from hero level 10.
  bool TaskState() const;
  bool DailyTaskState() const;

 private:
  friend class Singleton<TaskModel>;
  TaskModel();
  // New tasks, seeded, of every row of the type in table order.
  static TaskVoList RowsOfType(int32_t type);
};
