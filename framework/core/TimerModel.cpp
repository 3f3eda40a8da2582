/*
 * Advances the game's timers by the frame time and turns times and durations into dates and
 * display texts. Periodic timers are shared by period and stay in their list, while each delay is
 * an object of its own that leaves the list when it fires or is cancelled. Handlers run inside
 * Update and may create or cancel timers, so both walks are built to survive changes to the lists
 * they come from. The pending_ flag tells a live delay from a finished or cancelled one. The
 * calendar part works on UTC+8 wall-clock time through TimeUtil, and the duration texts depend on
 * their argument alone.
 */
#include "framework/core/TimerModel.h"

#include <algorithm>

#include "framework/core/ServerTime.h"

// A long frame gives one firing and keeps the rest: with ts 1 and time 0, a dt of 2.5 fires once
// and leaves 1.5, so the next frame fires again whatever its length.
void Timer::Update(float dt) {
  time += dt;
  if (time >= ts) {
    // Subtracting the period instead of setting time to 0 keeps the overshoot, so a periodic timer
    // does not drift. It happens before the handlers run, so they see the time already carried
    // over.
    time -= ts;
    Event_Time.Invoke();
    callback = true;
  }
}

// Looks the period up in order and hands every caller the same object, so clearing its events
// removes the handlers of all who share that period.
std::shared_ptr<Timer> TimerModel::Timer(int32_t ms) {
  for (auto& [period, timer] : timerDic)
    if (period == ms) return timer;
  // Inside this class the name Timer means the member function, so the type has to be written
  // ::Timer.
  auto t = std::make_shared<::Timer>(ms);
  timerDic.emplace_back(ms, t);
  return t;
}

// Unlike the periodic timers, delays are not shared: two calls with the same period give two
// objects that are cancelled separately.
std::shared_ptr<Timer> TimerModel::Delay(int32_t ms) {
  auto t = std::make_shared<::Timer>(ms);
  t->pending_ = true;
  timerList.push_back(t);
  return t;
}

void TimerModel::ClearDelay(const std::shared_ptr<::Timer>& delay) {
  // pending_ is false for a periodic timer and for a delay that has fired or been cancelled, so
  // passing one of these, or null, leaves its handlers alone.
  if (!delay || !delay->pending_) return;
  Unregister(delay);
}

// The common end of a delay, whether it fired or was cancelled. Clearing pending_ matters as much
// as the erase, because the walk in Update may still hold the delay in its copy and skips it by
// this flag.
void TimerModel::Unregister(const std::shared_ptr<::Timer>& delay) {
  delay->Event_Time.Clear();
  delay->pending_ = false;
  auto it = std::find(timerList.begin(), timerList.end(), delay);
  // The erase comes last because delay may refer to the very list element that is removed.
  if (it != timerList.end()) timerList.erase(it);
}

void TimerModel::Update(float dt) {
  // The count is taken before any handler runs, so a period first requested by a handler is
  // appended beyond it and waits for the next frame.
  const size_t periodic = timerDic.size();
  for (size_t i = 0; i < periodic; ++i) {
    // The access is by index and the pointer is copied, because a handler that requests a new
    // period can make the vector reallocate, which would invalidate an iterator or reference into
    // it.
    std::shared_ptr<::Timer> t = timerDic[i].second;
    t->Update(dt);
  }
  // The walk covers the delays present now; a handler may add delays or cancel others, so it
  // runs over a copy and skips those cancelled on the way.
  std::vector<std::shared_ptr<::Timer>> walk = timerList;
  // The test comes before the decrement, so the unsigned index runs from the last element down to
  // 0 and an empty list is never entered. The copy was taken after the periodic timers ran, so a
  // delay created by one of their handlers is already advanced in this frame.
  for (size_t i = walk.size(); i-- > 0;) {
    const std::shared_ptr<::Timer>& t = walk[i];
    if (!t->pending_) continue;
    t->Update(dt);
    // pending_ is tested again because the delay's own handler may have cancelled it during the
    // update, in which case it has already left the list.
    if (t->callback && t->pending_) Unregister(t);
  }
}

int32_t TimerModel::NowTime() { return ServerTime::NowTime(); }
int32_t TimerModel::Today() { return ServerTime::Today(); }

// Steps back from the current day to its Monday: Wednesday (3) moves by -2, Monday by 0, and
// Sunday (0) by -6, since it closes the week here rather than opening it.
int32_t TimerModel::Week() {
  DateTime d = ToTime(Today());
  int32_t w = d.DayOfWeek();
  DateTime monday = d.Date().AddDays(w == 0 ? -6 : 1 - w);
  return static_cast<int32_t>(TimeUtil::ConvertDateTimeToUtc_10(monday));
}

DateTime TimerModel::ToTime(int64_t ts) {
  // Kept within years 1 to 9999 so the arithmetic below cannot overflow.
  constexpr int64_t kMin = -62135596800 - ZT, kMax = 253402300799 - ZT;
  // The limits are already shifted by ZT, so the local time runs from 0001-01-01 00:00:00 to
  // 9999-12-31 23:59:59, and the clamp has to come before the addition below. Times outside that
  // range turn into the nearer limit.
  ts = std::clamp(ts, kMin, kMax);
  int64_t local = ts + ZT;
  int64_t days = local / 86400, secs = local % 86400;
  // Division rounds towards zero, so a local time before 1970 leaves a negative remainder. A local
  // time of -1 gives day 0 and -1 seconds, which becomes day -1 and 86399 seconds: 1969-12-31
  // 23:59:59.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  DateTime d = TimeUtil::CivilFromDays(days);
  d.hour = static_cast<int32_t>(secs / 3600);
  d.minute = static_cast<int32_t>(secs % 3600 / 60);
  d.second = static_cast<int32_t>(secs % 60);
  return d;
}

namespace {
std::string N(int64_t v) { return std::to_string(v); }
// Pads to at least two digits and cuts nothing off: 5 gives "05" and 125 gives "125".
std::string D2(int64_t v) { return v < 10 ? "0" + N(v) : N(v); }
}  // namespace

// Shows the two largest units without padding and drops the rest: 93784 gives "1d:2", 3720 gives
// "1:2" and 125 gives "2:5". Zero and negative durations share one fixed text.
std::string TimerModel::TimeShort(int64_t t) {
  if (t <= 0) return "00:00";
  if (t >= 86400) return N(t / 86400) + "d:" + N(t % 86400 / 3600);
  if (t >= 3600) return N(t / 3600) + ":" + N(t % 3600 / 60);
  return N(t / 60) + ":" + N(t % 60);
}

// Starts at the largest unit that applies and then writes every smaller one, even when it is 0:
// 3600 gives "1小时0分0秒". Zero gives "0秒", while a negative duration gives the fixed text.
std::string TimerModel::TimeShow(int64_t t) {
  if (t < 0) return "00分00秒";
  if (t < 60) return N(t) + "秒";
  std::string out;
  if (t >= 86400) out += N(t / 86400) + "天";
  // The hours are reduced modulo 24 when days are written before them; below one day they are
  // already under 24.
  if (t >= 3600) out += N(t >= 86400 ? t / 3600 % 24 : t / 3600) + "小时";
  int64_t minutes = t >= 3600 ? t / 60 % 60 : t / 60;
  return out + N(minutes) + "分" + N(t % 60) + "秒";
}

// From one hour up the seconds are dropped and the hours are not split into days, so 90061 gives
// "25小时1分". Below an hour the seconds are kept: 125 gives "2分5秒".
std::string TimerModel::TimeHHMM(int64_t t) {
  if (t < 0) return "00分00秒";
  if (t < 60) return N(t) + "秒";
  if (t < 3600) return N(t / 60) + "分" + N(t % 60) + "秒";
  return N(t / 3600) + "小时" + N(t / 60 % 60) + "分";
}

// The hours keep growing past a day instead of wrapping: 90061 gives "25:01:01".
std::string TimerModel::Time(int64_t t) {
  if (t <= 0) return "00:00:00";
  return D2(t / 3600) + ":" + D2(t % 3600 / 60) + ":" + D2(t % 60);
}
