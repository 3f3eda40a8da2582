/*
 * Holds the boost multipliers as static values that other code reads directly, while the end times
 * decide how long they last. Taking a boost sets its rate and moves its end; OnTimer, run every
 * second after Init, puts the rate back to 1 once the end has passed. The world-level rate has no
 * end time: it is worked out again at login, on a level-up and on a new day.
 */
#include "growth/hero/StatusModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/Log.h"
#include "framework/core/TimerModel.h"
#include "growth/hero/HeroModel.h"
#include "persistence/server/GameService.h"

void StatusModel::Init() {
  auto timer = TimerModel::Ist().Timer(1000);
  // Removing first keeps a repeated Init from subscribing the tick twice.
  timer->Event_Time.Remove(this, &StatusModel::OnTimer);
  timer->Event_Time.Add(this, &StatusModel::OnTimer);
  // A second login must not recompute the rate twice per level-up.
  HeroModel::event_LevelUp.Remove(this, &StatusModel::Set_wlv_rate);
  HeroModel::event_LevelUp.Add(this, &StatusModel::Set_wlv_rate);
  Set_wlv_rate();
}

float StatusModel::BandRate(int64_t diff, const std::vector<std::vector<int32_t>>& bands, bool* matched) {
  if (matched) *matched = false;
  for (const auto& band : bands) {
    if (band.size() < 3) continue;  // not a band: the server sends three numbers
    // Both ends belong to the band and the first match wins: a difference of 3 in the band -5, 5,
    // 120 gives 1.2.
    if (band[0] <= diff && diff <= band[1]) {
      if (matched) *matched = true;
      return 1.0f * static_cast<float>(band[2]) / 100.0f;
    }
  }
  return 1.0f;
}

void StatusModel::Set_wlv_rate() {
  wlv_exp_rate = 1.0f;
  // In 64 bits: a world level from the server may be any 32-bit value.
  int64_t diff = int64_t{HeroModel::HeroLevel()} - GameService::wlv;
  bool matched = false;
  float rate = BandRate(diff, GameService::lv_area, &matched);
  // The flag tells a band that happens to give 1.0 from no band at all; only a match raises the
  // update event here.
  if (matched) {
    wlv_exp_rate = rate;
    UpdateData();
  }
  engine::Log::Info("世界等级加成为：" + Decimal(wlv_exp_rate));
}

void StatusModel::OnTimer() {
  int32_t now = TimerModel::NowTime();
  // Strictly before now: a boost ending at second 1000 still runs at 1000 and is over at 1001.
  if (adb_rate_time < now) {
    adb_rate = 1.0f;
    UpdateData();
  }
  if (exp_rate_time < now) {
    exp_rate = 1.0f;
    UpdateData();
  }
  int32_t today = TimerModel::Today();
  // Only a later day resets the counter, so a clock that moves back leaves it alone.
  if (ts < today) {
    ts = today;
    adb_rate_num = 0;
    Set_wlv_rate();
    UpdateData();
  }
}

void StatusModel::LoadUpdate() {
  adb_rate = BOOST_RATE;
  exp_rate = BOOST_RATE;
  OnTimer();
}

int32_t StatusModel::Extended(int32_t end, int32_t now, int32_t time) {
  // With now 1500 and 3600 seconds added, an old end of 1000 gives 5100 and a running end of 2000
  // gives 5600. The 64-bit sum cannot overflow before it is clamped.
  int64_t t = int64_t{std::max(now, end)} + time;
  return static_cast<int32_t>(
      std::clamp<int64_t>(t, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void StatusModel::Set_exp_rate(int32_t time) {
  exp_rate_time = Extended(exp_rate_time, TimerModel::NowTime(), time);
  exp_rate = BOOST_RATE;
  UpdateData();
}

void StatusModel::Set_adb_rate(int32_t time) {
  adb_rate_time = Extended(adb_rate_time, TimerModel::NowTime(), time);
  if (adb_rate_num < std::numeric_limits<int32_t>::max()) ++adb_rate_num;
  adb_rate = BOOST_RATE;
  UpdateData();
}

namespace {
template <class F>
std::string Shortest(F value) {
  char buf[400];  // the longest fixed form of a double
  // Without a precision, to_chars writes the fewest digits that read back as the same value.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}
}  // namespace

// The float keeps its own type: 0.1f prints as 0.1, but widened to double it would print a long
// tail of digits.
std::string StatusModel::Decimal(float value) { return Shortest(value); }
std::string StatusModel::Decimal(double value) { return Shortest(value); }
