/*
 * Runs the welcome activity's day counter and task records, and tests whether the timed event is
 * open. Init applies a newer activity version, completes the task list from the table and hooks
 * the timer that steps the day. Game reports reach the tasks through TaskCond, and SubmitTask pays
 * a finished one. Changes are announced by two events, one for the list or day and one for a
 * single task.
 */
#include "liveops/activity/ActivityModel.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "combat/challenges/BronzeModel.h"
#include "combat/challenges/LimitModel.h"
#include "combat/stages/MapModel.h"
#include "framework/core/TimerModel.h"
#include "framework/economy/GameModel.h"
#include "framework/economy/GoodsModel.h"
#include "framework/ui/MessageModel.h"
#include "liveops/gifts/ExchangeModel.h"
#include "persistence/save/SaveDataModel.h"

namespace {
using C = ACTIVITY_TASK_COND_TYPE;

// Has no entry in the condition enum. CondStr uses it to show a yes-or-no result, and such a row
// gets no seeded progress.
constexpr int32_t kDoneOrNotType = 9;

// Adds within 32 bits: progress saturates instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t s = int64_t{a} + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// "2026-12-01 00:00:00" (any non-digit separators; a date alone is its midnight); none for a
// text that is not a valid date-time.
std::optional<DateTime> ParseDateTime(const std::string& s) {
  // Digit runs fill year, month, day, hour, minute and second in that order; parts not given stay
  // 0, which makes a bare date midnight.
  int64_t parts[6] = {0, 0, 0, 0, 0, 0};
  size_t count = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    if (count == 6) return std::nullopt;
    int64_t v = 0;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      // Four digits at most keep v within 9999, so neither v nor the later casts can overflow. A
      // run-together date such as 20261201 is refused.
      if (++digits > 4) return std::nullopt;
      v = v * 10 + (s[i] - '0');
      ++i;
    }
    parts[count++] = v;
  }
  // Four parts would be an hour without minutes, which is refused; seconds may be left out.
  if (count != 3 && count != 5 && count != 6) return std::nullopt;
  DateTime d;
  d.year = static_cast<int32_t>(parts[0]);
  d.month = static_cast<int32_t>(parts[1]);
  d.day = static_cast<int32_t>(parts[2]);
  d.hour = static_cast<int32_t>(parts[3]);
  d.minute = static_cast<int32_t>(parts[4]);
  d.second = static_cast<int32_t>(parts[5]);
  // The day has only a lower bound here; its upper bound depends on the month and is tested below.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.hour > 23 || d.minute > 59 || d.second > 59) return std::nullopt;
  // The day must exist in its month: the civil date of its day number is itself.
  const DateTime back = TimeUtil::CivilFromDays(TimeUtil::DaysFromCivil(d.year, d.month, d.day));
  // For example, 2026-02-30 comes back as 2026-03-02 and is refused.
  if (back.year != d.year || back.month != d.month || back.day != d.day) return std::nullopt;
  return d;
}

std::string SubmitToast(const Base_activity_task& row) {
  std::string s = "提交任务成功";
  if (row.gem > 0) s += "，钻石 + " + std::to_string(row.gem);
  return s;
}
}  // namespace

ActivityTaskVo::ActivityTaskVo(int32_t id, int32_t num, int32_t reward)
    : id(id), num(num), basic(ActivityModel::GetBasic(id)), reward(reward) {
  // A task created late thus starts from what the player has already reached.
  if (num == 0) NewTaskCond();
}

std::string ActivityTaskVo::CondStr() const {
  if (basic->type == kDoneOrNotType) return num >= basic->num ? "1/1" : "0/1";
  return std::to_string(num) + "/" + std::to_string(basic->num);
}

void ActivityTaskVo::NewTaskCond() {
  // Only these three codes have a current level to read; for the others num keeps its value.
  switch (static_cast<C>(basic->type)) {
    case C::stage: num = MapModel::GetBasic(MapModel::auto_id)->level; break;
    case C::limit: num = LimitModel::Ist().limitLevel; break;
    case C::bronze: num = BronzeModel::Ist().bronzeLevel; break;
    default: break;
  }
}

void ActivityModel::Init() {
  CheckVersion();
  LoadConfigData();
  auto timer = TimerModel::Ist().Timer(1000);
  // Removed before being added, so a repeated Init does not step the handler twice per tick.
  timer->Event_Time.Remove(this, &ActivityModel::OnTimer);
  timer->Event_Time.Add(this, &ActivityModel::OnTimer);
}

void ActivityModel::CheckVersion() {
  SaveDataModel& save = SaveDataModel::Ist();
  // With 3 applied and 4 from the server the points are cleared once; afterwards 4 >= 4 returns
  // here.
  if (save.localcav >= save.remoteacv) return;
  GameModel::Ist().points = 0;
  ExchangeModel::Ist().ResetConsume();
  save.localcav = save.remoteacv;
  SaveDataModel::SaveNow();
}

void ActivityModel::TaskCond(ACTIVITY_TASK_COND_TYPE type, int32_t n) {
  // A copy: a handler may replace the list.
  const ActivityTaskVoList tasks = list;
  for (const auto& t : tasks) {
    if (t->basic->type != static_cast<int32_t>(type)) continue;
    switch (type) {
      case C::sign:
        // With a target of 3, a report of 2 leaves the progress untouched and a report of 5 stores
        // 5.
        if (n >= t->basic->num) t->num = n;
        break;
      case C::stage:
      case C::limit:
      case C::power:
      case C::vip:
      // These reports carry a current value, so it replaces the old one; adding would count it
      // again.
      case C::bronze: t->num = n; break;
      default: t->num = SaturatingAdd(t->num, n); break;
    }
    event_updateVo.Invoke(t);
  }
}

bool ActivityModel::SubmitTask(std::shared_ptr<ActivityTaskVo> vo) {
  // Compared by pointer: a record with the same id that is not in the list is refused.
  if (!vo || std::find(list.begin(), list.end(), vo) == list.end()) return false;
  if (!vo->IsCompete() || vo->reward > 0 || wlc_day < vo->basic->day) return false;
  const Base_activity_task& row = *vo->basic;
  // A negative gem count in the table pays 0 instead of taking gems away.
  GameModel::Ist().AddGem(int64_t{std::max(row.gem, 0)});
  MessageModel::Show(SubmitToast(row));
  // Each entry is a goods id and a count; short entries and counts of 0 or less are skipped.
  for (const auto& g : row.goods)
    if (g.size() >= 2 && g[1] > 0) GoodsModel::Ist().AddData(std::make_shared<GoodsVo>(g[0], g[1]));
  // Marked before the event, so the cell redraws as claimed, and before the save, so the claim is
  // stored with the payment.
  vo->reward = 1;
  event_updateVo.Invoke(vo);
  SaveDataModel::SaveNow();
  return true;
}

void ActivityModel::NewGameActivityTask() {
  list.clear();
  for (const auto& [id, row] : ConfigData::activityTaskDic) list.push_back(std::make_shared<ActivityTaskVo>(id, 0, 0));
}

void ActivityModel::LoadConfigData() {
  std::unordered_set<int32_t> held;
  for (const auto& t : list) held.insert(t->id);
  bool added = false;
  for (const auto& [id, row] : ConfigData::activityTaskDic) {
    // insert reports false for an id already held, so existing tasks keep their progress and claim
    // state.
    if (!held.insert(id).second) continue;
    list.push_back(std::make_shared<ActivityTaskVo>(id, 0, 0));
    added = true;
  }
  if (added) event_update.Invoke();
}

void ActivityModel::OnTimer() {
  // Only one step is made however many days have passed: after three days away the counter rises
  // by 1. With ts at 0 the first tick already counts as a new day.
  if (wlc_activity <= 0 || ts >= TimerModel::Today()) return;
  ts = TimerModel::Today();
  if (wlc_day < std::numeric_limits<int32_t>::max()) ++wlc_day;
  event_update.Invoke();
}

void ActivityModel::SetData(ActivityTaskVoList l) {
  list = std::move(l);
  event_update.Invoke();
}

bool ActivityModel::TimedEventOn() {
  if (task_activity <= 0 || task_period.size() < 2) return false;
  const std::optional<DateTime> from = ParseDateTime(task_period[0]);
  const std::optional<DateTime> to = ParseDateTime(task_period[1]);
  if (!from || !to) return false;
  const DateTime now = TimerModel::ToTime(TimerModel::NowTime());
  // Both ends are inclusive. A missing or unreadable period has already returned false, which
  // leaves the event off.
  return now >= *from && now <= *to;
}
