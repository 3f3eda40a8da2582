// The task lists, the consumption flag, the daily lists' day stamp and the daily reward flag.
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "liveops/tasks/TaskModel.h"
#include "persistence/save/SaveDataModel.h"
#include "persistence/save/SaveRecords.h"

using saveread::Int32In;
using saveread::Required;

namespace {
// Stores five task lists and three single numbers, each as a section of its own. The templates
// take the TaskModel member as a parameter, so each SAVE_SECTION gets a plain function for its
// list or number. On reading, lists are first checked as TaskRecord values and become TaskVo
// objects only when the load is applied, then go in through TaskModel's setters; the numbers are
// assigned directly.
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

// Holds the checked values of a task between reading and applying; a TaskVo made this early would
// be seeded from state the load has yet to replace.
struct TaskRecord {
  int32_t id = 0;
  int32_t num = 0;
};

TaskRecord ReadTaskRecord(const JsonValue& v) {
  constexpr std::string_view what = "task record";
  saveread::Object(v, what);
  TaskRecord r;
  r.id = saveread::Int32(Required(v, "id", what), "task id");
  r.num = Int32In(Required(v, "num", what), "task num", 0, kMaxInt);
  return r;
}

// The tasks are made when the load is applied: a record of progress 0 is seeded from the game
// state of that moment.
TaskVoList MakeTasks(const std::vector<TaskRecord>& records) {
  TaskVoList list;
  list.reserve(records.size());
  for (const TaskRecord& r : records) list.push_back(std::make_shared<TaskVo>(r.id, r.num));
  return list;
}

template <TaskVoList TaskModel::*List>
void WriteTasks(JsonWriter& w) {
  SaveDataModel::ParseList(w, TaskModel::Ist().*List);
}

template <void (TaskModel::*Set)(TaskVoList)>
void ReadTasks(const JsonValue& v, SaveLoad& load) {
  std::vector<TaskRecord> records = saverecord::ReadList(v, "task list", ReadTaskRecord);
  // MakeTasks must stay inside the lambda: called outside, it would run while the save is still
  // being checked.
  load.Then([records = std::move(records)] { (TaskModel::Ist().*Set)(MakeTasks(records)); });
}

template <int32_t* Field>
void WriteInt(JsonWriter& w) {
  w.Int(*Field);
}

// Hi is the highest value accepted and 0 the lowest: with Hi 1, as for consume_init, 0 and 1 pass
// and 2 is refused.
template <int32_t* Field, int64_t Hi>
void ReadInt(const JsonValue& v, SaveLoad& load) {
  int32_t x = Int32In(v, "task value", 0, Hi);
  load.Then([x] { *Field = x; });
}
}  // namespace

void SaveDataModel::ParseVo(JsonWriter& w, const std::shared_ptr<TaskVo>& vo) {
  if (!vo) {
    w.Null();
    return;
  }
  w.BeginObject();
  saverecord::Member(w, "id", vo->id);
  saverecord::Member(w, "num", vo->num);
  w.EndObject();
}

void SaveDataModel::ParseList(JsonWriter& w, const std::vector<std::shared_ptr<TaskVo>>& list) {
  saverecord::WriteList(w, list);
}

std::shared_ptr<TaskVo> SaveDataModel::ParseTaskVo(const JsonValue& v) {
  if (v.IsNull()) return nullptr;
  TaskRecord r = ReadTaskRecord(v);
  return std::make_shared<TaskVo>(r.id, r.num);
}

// Makes the tasks at once, unlike ReadTasks, so a progress of 0 is seeded from the state at the
// time of this call.
std::vector<std::shared_ptr<TaskVo>> SaveDataModel::ParseTaskList(const JsonValue& v) {
  return MakeTasks(saverecord::ReadList(v, "task list", ReadTaskRecord));
}

// The parentheses keep the comma between the template arguments from splitting the macro's
// argument in two.
SAVE_SECTION(consume_init, "consume_init", &WriteInt<&TaskModel::consume_init>,
             (&ReadInt<&TaskModel::consume_init, 1>));
SAVE_SECTION(achievement, "achievement", &WriteTasks<&TaskModel::achievement>, &ReadTasks<&TaskModel::SetData>);
SAVE_SECTION(daily, "daily", &WriteTasks<&TaskModel::daily>, &ReadTasks<&TaskModel::SetDaily>);
SAVE_SECTION(vipDaily, "vipDaily", &WriteTasks<&TaskModel::vipDaily>, &ReadTasks<&TaskModel::SetVipDaily>);
SAVE_SECTION(main, "main", &WriteTasks<&TaskModel::main>, &ReadTasks<&TaskModel::SetMainTaskList>);
SAVE_SECTION(consume, "consume", &WriteTasks<&TaskModel::consume>, &ReadTasks<&TaskModel::SetConsumeTaskList>);
SAVE_SECTION(daily_ts, "daily_ts", &WriteInt<&TaskModel::ts>, (&ReadInt<&TaskModel::ts, kMaxInt>));
SAVE_SECTION(daily_reward, "daily_reward", &WriteInt<&TaskModel::daily_reward>,
             (&ReadInt<&TaskModel::daily_reward, 1>));
