#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/BaseRows.h"
#include "framework/data/ConfigData.h"

// Condition codes of the task hub: what a task counts.
enum class TASK_COND_TYPE : int32_t {
  none = 0,
  kill1 = 1,
  kill2 = 2,
  kill3 = 3,
  kill = 4,
  skill = 5,
  sell = 6,
  stren = 7,
  buy = 8,
  map = 9,
  rank = 10,
  adv = 11,
  puton = 12,
  level = 13,
  tower = 14,
  box = 15,
  ebox = 16,
  arena = 17,
  pass = 18,
  gold = 19,
  gem = 20,
  gong = 21,
  build = 22,
  jianghu = 23,
  xuantie = 24,
  mutou = 25,
  pige = 26,
  mysteryzhang = 27,
  voucher = 99,
};

// The list a task row belongs to (its `type`); consumption rows carry CONSUME_TYPE.
enum class TASK_TYPE : int32_t { none = 0, achievement = 1, daily = 2, main = 3, vipDaily = 4 };
inline constexpr int32_t CONSUME_TYPE = 6;

// Where a task's "前往" button leads.
enum class TASK_GUIDE_TYPE : int32_t { a0 = 0, a1, a2, a3, a4, a5, a6, a7, a8, a9 };

// One task of a list: its row and its progress.
class TaskVo {
 public:
  int32_t id = 0;
  int64_t num = 0;  // progress
  Row<Base_task> basic;  // an empty row for an id not in the task table

  // A progress of 0 is seeded from the game state (NewTaskCond).
  TaskVo(int32_t id, int32_t num);

  // Progress at the target and the hero at the row's level.
  bool IsCompete() const;
  // "0/1" or "1/1" for a map task, else progress "/" target.
  std::string CondStr() const;
  // The progress a new task starts with, read from the game state by its condition code.
  void NewTaskCond();
  TASK_COND_TYPE CondType() const { return static_cast<TASK_COND_TYPE>(basic->condType); }
};

using TaskVoList = std::vector<std::shared_ptr<TaskVo>>;
