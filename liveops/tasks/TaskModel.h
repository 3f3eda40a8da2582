#pragma once
#include <cstdint>

#include "framework/core/Singleton.h"

// Condition codes of the task hub.
enum class TASK_COND_TYPE : int32_t {
  kill = 4,
  skill = 5,
  sell = 6,
  stren = 7,
  map = 9,
  adv = 11,
  puton = 12,
  level = 13,
  tower = 14,
  ebox = 16,
  pass = 18,
  gold = 19,
  gem = 20,
  xuantie = 24,
  mysteryzhang = 27,
  voucher = 99,
};

// The task hub.
// INTERIM: the task lists are not built; TaskCond, KillMonster and NewGameTask accept reports and do nothing.
class TaskModel : public Singleton<TaskModel> {
 public:
  void TaskCond(TASK_COND_TYPE type, int32_t num) {}
  void KillMonster(int32_t monsterType) {}
  void NewGameTask() {}
};
