#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/ConfigData.h"
#include "liveops/tasks/TaskModel.h"
#include "tests/combat/IdleFixture.h"

// The shipped templates and data with a task table of the test's own rows; the game clock
// stands still at T0 unless a test moves it.
class TaskTest : public IdleTest {
 protected:
  void SetUp() override {
    IdleTest::SetUp();
    ConfigData::taskDic.Clear();
  }

  struct Spec {
    int32_t id = 0;
    int32_t type = 1;
    TASK_COND_TYPE cond = TASK_COND_TYPE::kill;
    int32_t target = 10;
    std::vector<int32_t> next{};
    int32_t gold = 0, gem = 0, exp = 0;
    int32_t guide = 0, init = 0, hide = 0, lv = 0;
    std::vector<std::vector<int32_t>> goods{};
    std::vector<std::vector<int32_t>> equip{};
  };
  static void Task(const Spec& s) {
    Base_task r;
    r.id = s.id;
    r.type = s.type;
    r.name = "任务" + std::to_string(s.id);
    r.des = "描述" + std::to_string(s.id);
    r.next_tasks = s.next;
    r.condType = static_cast<int32_t>(s.cond);
    r.condNum = s.target;
    r.gold = s.gold;
    r.gem = s.gem;
    r.exp = s.exp;
    r.goods = s.goods;
    r.equip = s.equip;
    r.guide = s.guide;
    r.init = s.init;
    r.hide = s.hide;
    r.lv = s.lv;
    ConfigData::taskDic.Add(s.id, std::make_shared<const Base_task>(r));
  }
  // A task of the row with the given progress (0 included, without seeding).
  static std::shared_ptr<TaskVo> Made(int32_t id, int64_t num) {
    auto t = std::make_shared<TaskVo>(id, 1);
    t->num = num;
    return t;
  }
  static std::vector<int32_t> Ids(const TaskVoList& l) {
    std::vector<int32_t> out;
    for (const auto& t : l) out.push_back(t->id);
    return out;
  }
  static TaskModel& M() { return TaskModel::Ist(); }
  static constexpr int32_t DAY = 86400;
  // 00:00 UTC+8 of the day of T0.
  static int32_t DayStart() { return TimerModel::Today(); }
};
