#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/JXEventType.h"
#include "framework/core/Singleton.h"
#include "framework/core/TimeUtil.h"

class TimerModel;

// One timer: fires Event_Time each time `ts` seconds have accumulated, at most once per frame.
class Timer {
 public:
  explicit Timer(int32_t ms) : ts(static_cast<float>(ms * 0.001)) {}

  JXEventType<> Event_Time;
  float ts;  // period in seconds
  bool callback = false;  // set once the timer has fired
  float time = 0;  // seconds accumulated towards the next firing

  // time += dt; once time reaches ts: time -= ts, the handlers run, callback is set.
  void Update(float dt);
  void CLearAllEvent() { Event_Time.Clear(); }
  void Dispose() { Event_Time.Clear(); }

 private:
  friend class TimerModel;
  bool pending_ = false;  // a one-shot delay still in the delay list
};

// The shared periodic timers (one per period, never removed) and the one-shot delays, both
// advanced by Update once per frame; also the game clock's day and week and the duration texts.
class TimerModel : public Singleton<TimerModel> {
 public:
  static constexpr int32_t ZT = 28800;  // UTC+8 offset in seconds

  // The periodic timers in the order their periods were first requested, and the pending
  // delays in creation order. Read them; change them only through the operations below.
  std::vector<std::pair<int32_t, std::shared_ptr<::Timer>>> timerDic;
  std::vector<std::shared_ptr<::Timer>> timerList;

  // The shared periodic timer of this period, created on first request.
  std::shared_ptr<::Timer> Timer(int32_t ms);
  // A new one-shot delay; subscribe its handler to Event_Time. It fires in the first frame in
  // which its accumulated time reaches its period, then its handlers are removed.
  std::shared_ptr<::Timer> Delay(int32_t ms);
  // Cancels a pending delay (handlers removed, never fires); anything else is ignored.
  void ClearDelay(const std::shared_ptr<::Timer>& delay);

  // Once per frame with the frame time: every periodic timer, then the delays from the newest
  // to the oldest. Delays created by a delay's handler are first advanced in the next frame;
  // a periodic timer created during this frame is first advanced in the next frame.
  void Update(float dt);

  // The game clock (ServerTime) in Unix seconds.
  static int32_t NowTime();
  // 00:00 UTC+8 of the current day, and Monday 00:00 UTC+8 of the current week.
  static int32_t Today();
  static int32_t Week();
  // The UTC+8 wall-clock date-time of a Unix time.
  static DateTime ToTime(int64_t ts);

  // Duration texts.
  static std::string TimeShort(int64_t t);  // "1d:2", "1:2", "0:59"
  static std::string TimeShow(int64_t t);  // "1天1小时1分1秒"
  static std::string TimeHHMM(int64_t t);  // "25小时1分"
  static std::string Time(int64_t t);  // "01:01:01"

 private:
  friend class Singleton<TimerModel>;
  TimerModel() = default;
  void Unregister(const std::shared_ptr<::Timer>& delay);
};
