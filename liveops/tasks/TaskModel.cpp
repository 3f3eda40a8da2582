/*
 * Keeps the five task lists and moves their progress forward. A report enters through TaskCond,
 * passes through Apply for each list in turn and raises event_updateVo for every task it touched.
 * SubmitTask takes a finished task out, pays its rewards, puts its follow-ups into the same list
 * and saves. Whatever replaces or extends a list ends in event_updateList, to which the model's
 * own SortTask is subscribed. The one-second tick set up by Init swaps both daily lists for fresh
 * ones when the day changes.
 */
#include "liveops/tasks/TaskModel.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "framework/core/DayStamp.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "framework/ui/NumberUtil.h"
#include "growth/equipment/EnchantModel.h"
#include "growth/equipment/EquipModel.h"
#include "growth/equipment/EquipVo.h"
#include "growth/hero/HeroModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {

enum class ListKind { achievement, daily, vipDaily, main, consume };

// Progress stays within 32 bits, the width the save reads it back with.
int64_t Added(int64_t num, int32_t n) {
  // The sum is formed in 64 bits and clamped afterwards, so it cannot wrap: 2147483647 plus 5
  // stays 2147483647.
  return std::clamp<int64_t>(num + n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// Daily, main and VIP daily tasks stop at their target; achievements and consumption tasks
// keep counting.
bool Capped(ListKind k) { return k == ListKind::daily || k == ListKind::main || k == ListKind::vipDaily; }

// The new progress of one task under one report, by its list's rule.
int64_t Applied(ListKind k, TASK_COND_TYPE type, int64_t num, int32_t n, int32_t target) {
  const bool ach = k == ListKind::achievement, dly = k == ListKind::daily, mn = k == ListKind::main;
  switch (type) {
    // A level report carries the level itself, so achievements and daily tasks take it as their
    // progress instead of adding it.
    case TASK_COND_TYPE::level: return ach || dly ? n : Added(num, n);
    case TASK_COND_TYPE::map:
      // The report and the target are both map ids, hence the equality test: with target 1101, a
      // report of 1101 sets the progress to 1101 and completes the condition, while 1102 leaves it
      // alone.
      if (ach || dly || mn) return n == target ? n : num;
      return Added(num, n);
    case TASK_COND_TYPE::jianghu:
      if (mn) return n == target ? n : num;
      return Added(num, n);
    case TASK_COND_TYPE::pass:
      // A report below the target changes nothing. With target 30, 29 is ignored and 31 is stored;
      // Apply then cuts a main quest back to 30, while an achievement keeps 31.
      if (ach || mn) return n >= target ? n : num;
      return Added(num, n);
    // VipModel::Recharge reports the day's running total here. Exchanges of 6 and 6 arrive as 6
    // and 12, so setting gives 12 where adding would give 18.
    case TASK_COND_TYPE::voucher: return k == ListKind::vipDaily ? n : Added(num, n);
    default: return Added(num, n);
  }
}

void Apply(const TaskVoList& list, ListKind k, TASK_COND_TYPE type, int32_t n) {
  // A copy: the handlers of a task's event may change the lists.
  const TaskVoList tasks = list;
  for (const auto& t : tasks) {
    if (t->CondType() != type) continue;
    const int32_t target = t->basic->condNum;
    // Leaving finished capped tasks out also protects them from the rules that set a value: a
    // later, lower report cannot pull them below the target, and no event is raised for them.
    if (Capped(k) && t->num >= target) continue;
    t->num = Applied(k, type, t->num, n, target);
    // With target 10 and progress 9, a report of 5 gives 14, which is stored as 10.
    if (Capped(k) && t->num > target) t->num = target;
    TaskModel::event_updateVo.Invoke(t);
  }
}

// Only amounts above zero are named, matching what SubmitTask pays; goods and equipment are not
// part of the text.
std::string SubmitToast(const Base_task& row) {
  std::string s = "提交任务成功";
  if (row.gold > 0) s += "，金币 + " + NumberUtil::Thousands(row.gold);
  if (row.gem > 0) s += "，钻石 + " + std::to_string(row.gem);
  if (row.exp > 0) s += "，经验 + " + NumberUtil::Thousands(row.exp);
  return s;
}

}  // namespace

TaskModel::TaskModel() { event_updateList.Add(this, &TaskModel::SortTask); }

// The lists are updated one after another, so a handler of an achievement's event runs before the
// daily and later lists have seen the same report.
void TaskModel::TaskCond(TASK_COND_TYPE type, int32_t num) {
  Apply(achievement, ListKind::achievement, type, num);
  Apply(daily, ListKind::daily, type, num);
  Apply(vipDaily, ListKind::vipDaily, type, num);
  Apply(main, ListKind::main, type, num);
  Apply(consume, ListKind::consume, type, num);
}

void TaskModel::KillMonster(int32_t typeid_) {
  if (typeid_ >= 1 && typeid_ <= 3) TaskCond(static_cast<TASK_COND_TYPE>(typeid_), 1);
  TaskCond(TASK_COND_TYPE::kill, 1);
}

// By value: the caller may pass an element of the list that the task is removed from.
bool TaskModel::SubmitTask(std::shared_ptr<TaskVo> vo) {
  if (!vo) return false;
  TaskVoList* holder = nullptr;
  // The search compares pointers, not ids: another record with the same id does not count as held.
  for (TaskVoList* l : {&achievement, &daily, &vipDaily, &main, &consume})
    if (std::find(l->begin(), l->end(), vo) != l->end()) {
      holder = l;
      break;
    }
  if (!holder || !vo->IsCompete()) return false;
  // The task leaves its list before anything is paid. If a reward's handlers submit it again, no
  // list holds it and the second call returns false. The parameter keeps the record, and with it
  // the row used below, alive.
  std::erase(*holder, vo);

  const Base_task& row = *vo->basic;
  GameModel::Ist().AddGem(int64_t{std::max(row.gem, 0)});
  GameModel::Ist().AddGold(int64_t{std::max(row.gold, 0)});
  if (const auto& hero = HeroModel::Ist().data) hero->AddExp(int64_t{std::max(row.exp, 0)});
  MessageModel::Show(SubmitToast(row));
  // A goods entry is an id followed by a count; shorter entries and counts of zero or less are
  // skipped.
  for (const auto& g : row.goods)
    if (g.size() >= 2 && g[1] > 0) GoodsModel::Ist().AddData(std::make_shared<GoodsVo>(g[0], g[1]));
  for (const auto& e : row.equip) {
    if (e.size() < 2) continue;
    auto item = std::make_shared<EquipVo>(e[0], EQUIP_POS::bag);
    // The colour must be set before MakeData, which takes it as input, and Calculate runs once the
    // enchant list is in place.
    item->color = e[1];
    item->enchatList = EnchantModel::MakeData(item->basic->type, item->color, item->basic->level);
    item->Calculate();
    EquipModel::Ist().SetData(item);
  }
  for (int32_t next : row.next_tasks) {
    auto t = std::make_shared<TaskVo>(next, 0);
    // A follow-up with the same condition continues from the finished task's count, replacing the
    // seeded value: an achievement of 10 kills submitted at 12 starts its successor at 12.
    if (t->basic->condType == row.condType) t->num = vo->num;
    holder->push_back(t);
    event_updateVo.Invoke(t);
  }
  // Raised once all follow-ups are in, so the sort covers them and the save below records the
  // finished state.
  event_updateList.Invoke();
  SaveDataModel::SaveNow();
  return true;
}

// Rows without a positive init are left out here and can join later through next_tasks.
// Achievements are appended, so the list is expected to be empty. The event raised by
// SetMainTaskList also gets them sorted.
void TaskModel::NewGameTask() {
  for (const auto& [id, row] : ConfigData::taskDic)
    if (row->type == static_cast<int32_t>(TASK_TYPE::achievement) && row->init > 0)
      achievement.push_back(std::make_shared<TaskVo>(id, 0));
  SetMainTaskList({std::make_shared<TaskVo>(FIRST_TASK, 0)});
}

void TaskModel::SetData(TaskVoList list) {
  achievement = std::move(list);
  event_updateList.Invoke();
}

void TaskModel::SetDaily(TaskVoList list) {
  daily = std::move(list);
  event_updateList.Invoke();
}

void TaskModel::SetVipDaily(TaskVoList list) {
  vipDaily = std::move(list);
  event_updateList.Invoke();
}

void TaskModel::SetConsumeTaskList(TaskVoList list) {
  consume = std::move(list);
  event_updateList.Invoke();
}

void TaskModel::SetMainTaskList(TaskVoList list) {
  main = std::move(list);
  event_updateList.Invoke();
}

void TaskModel::Init() {
  auto timer = TimerModel::Ist().Timer(1000);
  timer->Event_Time.Remove(this, &TaskModel::OnTimer);
  timer->Event_Time.Add(this, &TaskModel::OnTimer);
  // A flag already set keeps the existing list together with its progress.
  if (consume_init == 0) NewConsume();
  // UITopTask takes its quest from this event, so this is what fills the bar at login.
  if (!main.empty()) event_updateVo.Invoke(main.front());
}

void TaskModel::ResetTask(int32_t remoteconsume) {
  SaveDataModel& save = SaveDataModel::Ist();
  if (save.localconsume >= remoteconsume) return;
  consume_init = 0;
  NewConsume();
  // The version is stored before saving. Otherwise the same server version would pass the check
  // again after a reload and wipe the new progress.
  save.localconsume = remoteconsume;
  SaveDataModel::SaveNow();
}

TaskVoList TaskModel::RowsOfType(int32_t type) {
  TaskVoList list;
  for (const auto& [id, row] : ConfigData::taskDic)
    if (row->type == type) list.push_back(std::make_shared<TaskVo>(id, 0));
  return list;
}

void TaskModel::NewConsume() {
  consume = RowsOfType(CONSUME_TYPE);
  consume_init = 1;
  event_updateList.Invoke();
}

void TaskModel::NewDaily() {
  // Seeding can finish a fresh task at once: with a level target of 20, a level 25 hero starts at
  // 25.
  daily = RowsOfType(static_cast<int32_t>(TASK_TYPE::daily));
  event_updateList.Invoke();
}

void TaskModel::NewVipDaily() {
  vipDaily = RowsOfType(static_cast<int32_t>(TASK_TYPE::vipDaily));
  event_updateList.Invoke();
}

void TaskModel::OnTimer() {
  if (!NewDay(ts)) return;
  // Cleared first, because NewDaily raises the list event and its handlers may read the claim
  // flag.
  daily_reward = 0;
  NewDaily();
  NewVipDaily();
}

// Finished id 5 with unfinished 9 and 7 gives the order 5, 9, 7. Equal ids in the same state
// return 0, as std::sort needs for a valid ordering.
int32_t TaskModel::CompareTask(const TaskVo& a, const TaskVo& b) {
  const bool ca = a.IsCompete(), cb = b.IsCompete();
  if (ca != cb) return ca ? -1 : 1;
  if (a.id == b.id) return 0;
  return a.id > b.id ? -1 : 1;
}

// Progress reports raise only event_updateVo, so a task that has just been completed moves up at
// the next list event. The main and consumption lists keep their insertion order.
void TaskModel::SortTask() {
  auto sortList = [](TaskVoList& list) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareTask(*a, *b) < 0; });
  };
  sortList(achievement);
  sortList(daily);
  sortList(vipDaily);
}

bool TaskModel::TaskState() const {
  auto any = [](const TaskVoList& l) {
    return std::any_of(l.begin(), l.end(), [](const auto& t) { return t->IsCompete(); });
  };
  return any(achievement) || any(daily) || any(vipDaily);
}

bool TaskModel::DailyTaskState() const {
  if (HeroModel::HeroLevel() < 10) return false;
  return std::any_of(daily.begin(), daily.end(), [](const auto& t) { return t->IsCompete(); });
}
