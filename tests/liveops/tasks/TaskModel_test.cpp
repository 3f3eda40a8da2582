/*
 * Checks the life of a task: how it is seeded, how reports move it, when it may be submitted, what
 * it pays, which tasks follow it, and how the lists are sorted and rebuilt. Most tests put rows
 * into the task table, make tasks from them and place these straight into the lists of the shared
 * TaskModel. They then act through TaskCond, KillMonster, SubmitTask, the list event or timer
 * ticks, and compare progress, wallet and list order. A row goes into the table before a task is
 * made from it, since a task without a row gets an empty one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ServerTime.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "growth/equipment/EquipModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/server/GameService.h"
#include "tests/liveops/tasks/TaskFixture.h"

namespace {

using C = TASK_COND_TYPE;

// The values double as the type column of the task rows, as the casts in the rule test show, so
// they can't be renumbered freely.
enum class L { ach = 1, daily = 2, main = 3, vip = 4, consume = 6 };

// Returns a reference to the model's own list, so that assigning to the result or clearing it
// changes the model.
TaskVoList& ListOf(L l) {
  TaskModel& m = TaskModel::Ist();
  switch (l) {
    case L::ach: return m.achievement;
    case L::daily: return m.daily;
    case L::main: return m.main;
    case L::vip: return m.vipDaily;
    case L::consume: return m.consume;
  }
  // Reached by none of the named values; it gives the function a result on the path after the
  // switch.
  return m.achievement;
}

const char* Name(L l) {
  switch (l) {
    case L::ach: return "achievement";
    case L::daily: return "daily";
    case L::main: return "main";
    case L::vip: return "vipDaily";
    case L::consume: return "consume";
  }
  return "";
}

// One report to one task of one list: progress before -> after, and whether the task was
// announced.
struct Case {
  L list;
  C code;
  int32_t target;
  int64_t before;
  // What n means depends on the code: an amount to add, a level, a map id or a day's total.
  int32_t n;
  int64_t after;
  // Announced is not the same as changed. An achievement on map 105 that gets map 104 stays at 0
  // and is still announced; a daily task already at its target of 100 is not.
  bool announced = true;
};

TEST_F(TaskTest, EachListAppliesAReportByItsOwnRule) {
  // In the daily row 98 + 5 makes 103 and stops at the target 100. A pass report of 12 against
  // target 10 sets an achievement to 12, but the main quest is held at 10. A daily task simply
  // adds: 2 + 3 is 5.
  const std::vector<Case> cases = {
      // Achievements and consumption tasks keep counting past the target; the others stop.
      {L::ach, C::kill, 100, 100, 1, 101},
      {L::consume, C::kill, 100, 100, 1, 101},
      {L::daily, C::kill, 100, 100, 1, 100, false},
      {L::main, C::kill, 100, 100, 1, 100, false},
      {L::vip, C::kill, 100, 100, 1, 100, false},
      {L::daily, C::kill, 100, 98, 5, 100},
      {L::main, C::gem, 100, 98, 5, 100},
      {L::vip, C::adv, 10, 9, 1, 10},
      {L::ach, C::sell, 10, 3, 4, 7},
      // Level: achievements and daily tasks take the level, the others add it.
      {L::ach, C::level, 10, 3, 7, 7},
      {L::daily, C::level, 10, 3, 7, 7},
      {L::main, C::level, 10, 3, 4, 7},
      {L::main, C::level, 10, 3, 8, 10},
      {L::vip, C::level, 10, 3, 4, 7},
      {L::consume, C::level, 10, 3, 20, 23},
      // Map: the map id itself for achievements, daily and main tasks; added for the others.
      {L::ach, C::map, 105, 0, 104, 0},
      {L::ach, C::map, 105, 0, 105, 105},
      {L::daily, C::map, 105, 0, 105, 105},
      {L::main, C::map, 105, 0, 106, 0},
      {L::vip, C::map, 105, 0, 3, 3},
      {L::consume, C::map, 105, 0, 3, 3},
      // Jianghu: set on the exact target for the main quest only.
      {L::main, C::jianghu, 10, 2, 5, 2},
      {L::main, C::jianghu, 10, 2, 10, 10},
      {L::ach, C::jianghu, 10, 2, 5, 7},
      // Pass: a level at or above the target jumps there for achievements and the main quest.
      {L::ach, C::pass, 10, 2, 8, 2},
      {L::ach, C::pass, 10, 2, 12, 12},
      {L::main, C::pass, 10, 2, 12, 10},
      {L::daily, C::pass, 10, 2, 3, 5},
      {L::vip, C::pass, 10, 2, 3, 5},
      // Voucher: today's total replaces the VIP daily progress and adds elsewhere.
      {L::vip, C::voucher, 50, 6, 36, 36},
      {L::ach, C::voucher, 50, 6, 36, 42},
      {L::daily, C::voucher, 50, 6, 36, 42},
      // Progress stays within 32 bits.
      {L::ach, C::kill, 100, std::numeric_limits<int32_t>::max(), 1, std::numeric_limits<int32_t>::max()},
  };
  // Each case uses two ids, one for the task under test and one for its neighbour, so no case
  // meets a row of an earlier one.
  int32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.list)) + " code " + std::to_string(static_cast<int>(c.code)) + " n " +
                 std::to_string(c.n));
    Task({.id = id, .type = static_cast<int32_t>(c.list), .cond = c.code, .target = c.target});
    // The neighbour counts purchases, a code no case reports, so its progress must stay at 1.
    Task({.id = id + 1, .type = static_cast<int32_t>(c.list), .cond = C::buy, .target = c.target});
    auto task = Made(id, c.before);
    auto other = Made(id + 1, 1);
    ListOf(c.list) = {task, other};
    int announced = 0;
    // The handler captures this round's locals by reference. It has to be removed before the round
    // ends, or a later report would call it with dead references.
    EventToken tok = TaskModel::event_updateVo.Add([&](std::shared_ptr<TaskVo> t) {
      EXPECT_NE(t, other) << "a task of another code is not announced";
      if (t == task) ++announced;
    });
    M().TaskCond(c.code, c.n);
    EXPECT_EQ(task->num, c.after);
    EXPECT_EQ(other->num, 1);
    EXPECT_EQ(announced, c.announced ? 1 : 0);
    TaskModel::event_updateVo.Remove(tok);
    // Emptied because TaskCond reports to more than one list; a task left here could take part in
    // the next case.
    ListOf(c.list).clear();
    id += 2;
  }
}

TEST_F(TaskTest, AKillCountsItsMonsterTypeAndTheKillCode) {
  Task({.id = 1, .cond = C::kill1, .target = 100});
  Task({.id = 2, .cond = C::kill2, .target = 100});
  Task({.id = 3, .cond = C::kill3, .target = 100});
  Task({.id = 4, .cond = C::kill, .target = 100});
  M().achievement = {Made(1, 0), Made(2, 0), Made(3, 0), Made(4, 0)};
  // The five kills give type 1 one, type 2 two and type 3 one, while the general kill code counts
  // all five.
  for (int32_t type : {1, 2, 2, 3, 9}) M().KillMonster(type);
  std::vector<int64_t> nums;
  for (const auto& t : M().achievement) nums.push_back(t->num);
  EXPECT_EQ(nums, (std::vector<int64_t>{1, 2, 1, 5})) << "a VIP boss (9) counts as a kill only";
}

TEST_F(TaskTest, ANewTaskIsSeededFromTheGameState) {
  // A task made with progress 0 takes its start from the game state, so the state is set before
  // the tasks are made.
  HeroModel::Ist().data = std::make_shared<HeroVo>(23);
  // The field holds 5000000000, but the seeded progress stops at 2147483647.
  GameModel::cost_gold = 5000000000;  // beyond 32 bits: the progress stops at the 32-bit limit
  GameModel::cost_gem = 77;
  Task({.id = 1, .cond = C::level, .target = 50});
  Task({.id = 2, .cond = C::gold, .target = 50});
  Task({.id = 3, .cond = C::gem, .target = 50});
  Task({.id = 4, .cond = C::pass, .target = 50});
  Task({.id = 5, .cond = C::map, .target = 1101});
  Task({.id = 6, .cond = C::map, .target = STAGE});
  Task({.id = 7, .cond = C::kill, .target = 50});
  EXPECT_EQ(TaskVo(1, 0).num, 23);
  EXPECT_EQ(TaskVo(2, 0).num, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TaskVo(3, 0).num, 77);
  EXPECT_EQ(TaskVo(4, 0).num, 40) << "the level of the highest challenge stage";
  EXPECT_EQ(TaskVo(5, 0).num, 0) << "the tower is not at its top";
  EXPECT_EQ(TaskVo(6, 0).num, 0) << "no current map";
  // A map task is seeded with the map id only when the current map is its target, so the same row
  // gives 0 before this line and STAGE after it.
  MapModel::Ist().currentVo = std::make_shared<MapVo>(STAGE);
  EXPECT_EQ(TaskVo(6, 0).num, STAGE);
  EXPECT_EQ(TaskVo(7, 0).num, 0);
  EXPECT_EQ(TaskVo(1, 4).num, 4) << "a progress given is kept";
  EXPECT_EQ(TaskVo(1, 4).CondStr(), "4/50");
  // Map tasks show done or not done as 1/1 or 0/1, since their progress is a map id and not a
  // count.
  EXPECT_EQ(TaskVo(6, 0).CondStr(), "1/1");
  EXPECT_EQ(TaskVo(5, 0).CondStr(), "0/1");
}

TEST_F(TaskTest, AMissingRowIsAnEmptyTaskThatSubmitsForNothing) {
  auto t = std::make_shared<TaskVo>(999, 0);
  // With target 0, progress 0 already counts as complete. That is why the submit succeeds and
  // removes the task although nothing is paid.
  EXPECT_EQ(t->basic->condNum, 0);
  EXPECT_TRUE(t->IsCompete());
  M().achievement = {t};
  const int64_t gold = GameModel::Ist().gold;
  EXPECT_TRUE(M().SubmitTask(t));
  EXPECT_EQ(GameModel::Ist().gold, gold);
  EXPECT_TRUE(M().achievement.empty());
}

TEST_F(TaskTest, SubmittingPaysOnceToastsAndChainsTheNextTasks) {
  // The goods entry {14} and the equip entry {160001} lack their second number. They must be
  // skipped without stopping the valid pairs beside them.
  Task({.id = 1,
        .cond = C::kill,
        .target = 100,
        .next = {2, 3},
        .gold = 1234,
        .gem = 5,
        .exp = 0,
        .goods = {{13, 3}, {14}},
        .equip = {{110001, 2}, {160001}}});
  Task({.id = 2, .cond = C::kill, .target = 300});  // same code: continues from the count
  Task({.id = 3, .cond = C::level, .target = 50});  // another code: seeded
  auto t = Made(1, 120);
  M().achievement = {t};
  const int64_t gold = GameModel::Ist().gold, gem = GameModel::Ist().gem;
  const size_t items = EquipModel::Ist().list.size();
  std::vector<int32_t> joined;
  // Collects the ids in the order of their announcement, which follows next and not the sorted
  // order of the list.
  TaskModel::event_updateVo.Add([&](std::shared_ptr<TaskVo> v) { joined.push_back(v->id); });
  int lists = 0;
  TaskModel::event_updateList.Add([&] { ++lists; });

  ASSERT_TRUE(M().SubmitTask(t));
  EXPECT_EQ(GameModel::Ist().gold, gold + 1234);
  EXPECT_EQ(GameModel::Ist().gem, gem + 5);
  EXPECT_EQ(GoodsModel::Ist().GetNum(13), 3) << "a pair of fewer than two entries is skipped";
  ASSERT_EQ(EquipModel::Ist().list.size(), items + 1);
  const auto& item = EquipModel::Ist().list.back();
  EXPECT_EQ(item->typeid_, 110001);
  EXPECT_EQ(item->color, 2);
  EXPECT_EQ(item->pos, static_cast<int32_t>(EQUIP_POS::bag));
  EXPECT_TRUE(Toasted("提交任务成功，金币 + 1,234，钻石 + 5"));
  EXPECT_EQ(joined, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(lists, 1);
  ASSERT_EQ(M().achievement.size(), 2u);
  // Sorted: both incomplete, the higher id first.
  EXPECT_EQ(Ids(M().achievement), (std::vector<int32_t>{3, 2}));
  // The new task has the same code, so it takes over the full 120, including the 20 above the old
  // target, and stands at 120 of 300.
  EXPECT_EQ(M().achievement[1]->num, 120);
  EXPECT_EQ(M().achievement[0]->num, 1) << "seeded with the hero level";

  // A window still holding the submitted task cannot pay it again.
  EXPECT_FALSE(M().SubmitTask(t));
  EXPECT_EQ(GameModel::Ist().gold, gold + 1234);
  // Not complete: refused, no toast.
  MessageModel::msgList.clear();
  // Index 1 is task 2 at 120 of 300. The messages were cleared first, so the toast of the
  // successful submit can't hide a new one.
  EXPECT_FALSE(M().SubmitTask(M().achievement[1]));
  EXPECT_TRUE(MessageModel::msgList.empty());
  EXPECT_FALSE(M().SubmitTask(nullptr));
}

TEST_F(TaskTest, AChainOfOneCodeCarriesItsProgressAndEachListGrowsItself) {
  Task({.id = 201, .type = 3, .cond = C::kill, .target = 5, .next = {202}});
  Task({.id = 202, .type = 3, .cond = C::kill, .target = 8, .next = {203}});
  Task({.id = 203, .type = 3, .cond = C::kill, .target = 9});
  M().main = {Made(201, 0)};
  // Seven kills against a target of 5 leave 5; the two extra are lost. Task 202 therefore starts
  // at 5, three more kills bring it to 8 of 8, and task 203 starts at 8 of 9, not yet complete.
  for (int i = 0; i < 7; ++i) M().KillMonster(1);
  EXPECT_EQ(M().main[0]->num, 5) << "the main quest stops at its target";
  ASSERT_TRUE(M().SubmitTask(M().main[0]));
  ASSERT_EQ(Ids(M().main), (std::vector<int32_t>{202}));
  EXPECT_EQ(M().main[0]->num, 5);
  for (int i = 0; i < 3; ++i) M().KillMonster(1);
  ASSERT_TRUE(M().SubmitTask(M().main[0]));
  EXPECT_EQ(M().main[0]->num, 8);
  EXPECT_FALSE(M().main[0]->IsCompete());
}

TEST_F(TaskTest, CompleteTasksComeFirstThenHigherIdsInTheSortedLists) {
  Task({.id = 5, .cond = C::kill, .target = 1});
  Task({.id = 9, .cond = C::kill, .target = 1});
  Task({.id = 7, .cond = C::kill, .target = 1, .lv = 50});  // complete count, too low a level
  for (L l : {L::ach, L::daily, L::vip}) {
    SCOPED_TRACE(Name(l));
    // Task 5 is complete and leads. Task 7 has its count but needs level 50, so it ranks with the
    // incomplete ones, where 9 comes before 7.
    ListOf(l) = {Made(9, 0), Made(5, 1), Made(7, 1)};
    // Raising the list event is what sorts; nothing here calls a sort.
    TaskModel::event_updateList.Invoke();
    EXPECT_EQ(Ids(ListOf(l)), (std::vector<int32_t>{5, 9, 7}));
    ListOf(l) = {Made(5, 0), Made(9, 0)};
    TaskModel::event_updateList.Invoke();
    EXPECT_EQ(Ids(ListOf(l)), (std::vector<int32_t>{9, 5}));
  }
  for (L l : {L::main, L::consume}) {
    // Task 9 is complete and has the higher id, so either sorting rule would move it to the front;
    // it has to stay second.
    ListOf(l) = {Made(5, 0), Made(9, 1)};
    TaskModel::event_updateList.Invoke();
    EXPECT_EQ(Ids(ListOf(l)), (std::vector<int32_t>{5, 9})) << Name(l) << " keeps its order";
  }
}

// Adds rows for the lists rebuilt by time or version: two daily, one VIP daily and one consumption
// task. midnight is worked out while the clock still stands at T0.
class DailyResetTest : public TaskTest {
 protected:
  void SetUp() override {
    TaskTest::SetUp();
    Task({.id = 21, .type = 2, .cond = C::kill, .target = 1});
    Task({.id = 22, .type = 2, .cond = C::adv, .target = 1});
    Task({.id = 41, .type = 4, .cond = C::kill, .target = 1});
    Task({.id = 61, .type = 6, .cond = C::gem, .target = 1});
    midnight = DayStart() + DAY;
  }
  int32_t midnight = 0;  // the next 00:00 UTC+8 after T0
};

TEST_F(DailyResetTest, TheFirstTickOfANewDayRebuildsBothDailyListsOnce) {
  // ts holds the start of the day the lists belong to. Set to today's midnight, it keeps the ticks
  // from rebuilding until the clock reaches the next one.
  TaskModel::ts = midnight - DAY;  // today's lists, before midnight
  M().daily = {Made(21, 1)};  // complete, not submitted
  M().vipDaily = {};
  TaskModel::daily_reward = 1;
  M().Init();
  M().Init();
  EXPECT_EQ(TimerModel::Ist().Timer(1000)->Event_Time.Count(), 1u) << "a second login does not double the tick";

  ServerTime::time = midnight - 1;
  Seconds(1);
  EXPECT_EQ(Ids(M().daily), (std::vector<int32_t>{21})) << "one second before midnight nothing changes";
  EXPECT_EQ(TaskModel::daily_reward, 1);

  ServerTime::time = midnight;
  Seconds(1);
  EXPECT_EQ(TaskModel::ts, midnight);
  EXPECT_EQ(TaskModel::daily_reward, 0);
  ASSERT_EQ(M().daily.size(), 2u);
  // Progress is not negative here, so a sum of 0 means that both tasks start anew, including task
  // 21, which stood at 1.
  EXPECT_EQ(M().daily[0]->num + M().daily[1]->num, 0) << "the old day's progress is dropped";
  EXPECT_EQ(Ids(M().vipDaily), (std::vector<int32_t>{41}));

  // The copy holds the same task pointers, and comparing the lists compares pointers. A rebuild
  // with equal ids and progress would still be noticed.
  const auto kept = M().daily;
  ServerTime::time = midnight + 5;
  Seconds(3);
  EXPECT_EQ(M().daily, kept) << "the same day is not rebuilt again";
}

TEST_F(DailyResetTest, SeveralDaysAwayCountAsOneStep) {
  TaskModel::ts = midnight - 5 * DAY;
  ServerTime::time = midnight + 3600;
  M().Init();
  int lists = 0;
  // Added after Init, so it counts just the events of the tick. A rebuild for each missed day
  // would raise more than two.
  TaskModel::event_updateList.Add([&] { ++lists; });
  Seconds(1);
  // ts becomes the start of the day, not the moment of the tick an hour later, so the next change
  // of day again falls on midnight.
  EXPECT_EQ(TaskModel::ts, midnight);
  EXPECT_EQ(lists, 2) << "one rebuild of each daily list";
}

TEST_F(DailyResetTest, ANewGameGetsItsListsAtTheFirstTickAfterLogin) {
  Task({.id = 201, .type = 3, .cond = C::kill, .target = 5});
  Task({.id = 11, .type = 1, .cond = C::kill, .target = 5, .init = 1});
  Task({.id = 12, .type = 1, .cond = C::kill, .target = 50});  // reached only by a chain
  // Only the row with init = 1 joins the new game's achievements; row 12 stays out until a chain
  // brings it in.
  M().NewGameTask();
  EXPECT_EQ(Ids(M().achievement), (std::vector<int32_t>{11}));
  EXPECT_EQ(Ids(M().main), (std::vector<int32_t>{TaskModel::FIRST_TASK}));
  std::vector<int32_t> announced;
  // Added after NewGameTask, so the announcement it records comes from Init.
  TaskModel::event_updateVo.Add([&](std::shared_ptr<TaskVo> t) { announced.push_back(t->id); });
  M().Init();
  EXPECT_EQ(announced, (std::vector<int32_t>{201})) << "the first main quest is announced at login";
  EXPECT_EQ(Ids(M().consume), (std::vector<int32_t>{61}));
  EXPECT_EQ(TaskModel::consume_init, 1);
  // Init fills the consumption list but leaves the daily lists to the first tick.
  EXPECT_TRUE(M().daily.empty());
  Seconds(1);
  EXPECT_EQ(TaskModel::ts, DayStart());
  EXPECT_EQ(M().daily.size(), 2u);
  EXPECT_EQ(M().vipDaily.size(), 1u);
}

TEST_F(DailyResetTest, TheConsumptionListRenewsOnlyForANewerVersion) {
  TaskModel::consume_init = 1;
  M().Init();
  EXPECT_TRUE(M().consume.empty()) << "a game that built its list keeps it";
  M().consume = {Made(61, 0)};
  // Holding the old task keeps its memory in use, so a rebuilt task can't get the same address and
  // the later comparison of pointers is reliable.
  auto old = M().consume[0];
  SaveDataModel::Ist().localconsume = 2;
  // Against the local version 2, an equal version and an older one both leave the list alone; 3
  // rebuilds it and becomes the new local version.
  M().ResetTask(2);
  M().ResetTask(1);
  EXPECT_EQ(M().consume[0], old);
  M().ResetTask(3);
  ASSERT_EQ(M().consume.size(), 1u);
  EXPECT_NE(M().consume[0], old);
  EXPECT_EQ(SaveDataModel::Ist().localconsume, 3);
  EXPECT_EQ(TaskModel::consume_init, 1);
  // Nothing else starts the reset: the version event alone does nothing.
  SaveDataModel::Ist().remoteconsume = 9;
  GameService::Event_Version_Update.Invoke();
  EXPECT_EQ(SaveDataModel::Ist().localconsume, 3);
}

TEST_F(TaskTest, StateQueriesLookAtTheirLists) {
  Task({.id = 1, .type = 2, .cond = C::kill, .target = 1});
  M().daily = {Made(1, 1)};
  EXPECT_TRUE(M().TaskState());
  EXPECT_FALSE(M().DailyTaskState()) << "below hero level 10";
  // Level 10 itself is enough: the daily query asks for the hero level as well as a complete task,
  // while TaskState was already true below it.
  HeroModel::Ist().data = std::make_shared<HeroVo>(10);
  EXPECT_TRUE(M().DailyTaskState());
  M().daily = {Made(1, 0)};
  EXPECT_FALSE(M().TaskState());
}

}  // namespace
