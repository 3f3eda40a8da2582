/*
 * Checks the timer model, the calendar at UTC+8 and the texts made from durations. One shared
 * TimerModel is advanced by Update, which runs the periodic timers first and then walks the
 * one-shot delays from newest to oldest; much of what is tested here follows from that order.
 * Periodic timers are shared by period and stay registered, while a delay leaves timerList once it
 * has run or been cleared. The calendar tests set the clock through ServerTime before they ask for
 * a day or a week.
 */
#include "framework/core/TimerModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

TimerModel& TM() { return TimerModel::Ist(); }

// The periodic timers are shared and outlive a test: the handlers a test adds to them come off
// when it ends, so none is left calling into a finished test's frame.
class TimerTest : public ::testing::Test {
 protected:
  // Subscribes and notes the timer with its token, so that TearDown can take off exactly this
  // handler and leave others on the shared timer alone.
  EventToken On(const std::shared_ptr<Timer>& t, std::function<void()> fn) {
    EventToken token = t->Event_Time.Add(std::move(fn));
    added_.emplace_back(t, token);
    return token;
  }
  void TearDown() override {
    for (auto& [t, token] : added_) t->Event_Time.Remove(token);
  }

 private:
  std::vector<std::pair<std::shared_ptr<Timer>, EventToken>> added_;
};

TEST_F(TimerTest, FiresOnceThePeriodIsReachedAndKeepsTheRemainder) {
  auto t = TM().Timer(1000);
  int fired = 0;
  On(t, [&] { ++fired; });
  TM().Update(0.4f);
  TM().Update(0.4f);
  EXPECT_EQ(fired, 0);
  TM().Update(0.4f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(t->callback);
  // Three steps of 0.4 make 1.2 s; one period is taken off and 0.2 stays for the next. The
  // tolerance covers the rounding of the repeated float additions.
  EXPECT_NEAR(t->time, 0.2f, 1e-5f);
}

TEST_F(TimerTest, LongFrameFiresOncePerFrameAndTheBacklogFollows) {
  auto t = TM().Timer(1000);
  int fired = 0;
  On(t, [&] { ++fired; });
  TM().Update(2.5f);
  EXPECT_EQ(fired, 1);
  // One period is taken off per frame: 2.5 leaves 1.5, which is still due and fires in the next
  // frame even with a step of 0; the 0.5 left after that is not.
  EXPECT_FLOAT_EQ(t->time, 1.5f);
  TM().Update(0.0f);
  EXPECT_EQ(fired, 2);
  EXPECT_FLOAT_EQ(t->time, 0.5f);
  TM().Update(0.0f);
  EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, PeriodicTimersAreSharedPerPeriodAndRunInFirstRequestOrder) {
  auto a = TM().Timer(1000);
  auto b = TM().Timer(500);
  EXPECT_EQ(TM().Timer(1000), a);
  EXPECT_NE(a, b);
  EXPECT_FLOAT_EQ(b->ts, 0.5f);
  std::vector<std::string> order;
  On(a, [&] { order.push_back("1000"); });
  On(b, [&] { order.push_back("500"); });
  // The 500 ms timer has two periods due here but fires once, and after the other one because its
  // period was requested later.
  TM().Update(1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"1000", "500"}));
}

TEST_F(TimerTest, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesTheLastEqual) {
  struct Counter {
    std::vector<int>* log;
    void Tick() { log->push_back(1); }
  };
  std::vector<int> log;
  Counter c{&log};
  auto t = TM().Timer(100);
  t->Event_Time.Add(&c, &Counter::Tick);
  EventToken tok = t->Event_Time.Add([&] { log.push_back(2); });
  t->Event_Time.Add(&c, &Counter::Tick);
  TM().Update(0.1f);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 1}));
  log.clear();
  t->Event_Time.Remove(&c, &Counter::Tick);
  t->Event_Time.Remove(tok);
  TM().Update(0.1f);
  EXPECT_EQ(log, (std::vector<int>{1}));
  t->CLearAllEvent();
  TM().Update(0.1f);
  EXPECT_EQ(log.size(), 1u);
}

TEST(DelayTest, RunsOnceThenLeavesTheListAndClearingItAfterwardsDoesNothing) {
  auto d = TM().Delay(500);
  int fired = 0;
  d->Event_Time.Add([&] { ++fired; });
  TM().Update(0.4f);
  EXPECT_EQ(fired, 0);
  TM().Update(0.4f);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(TM().timerList.empty());
  // Running a delay also empties its event, so a holder who kept the pointer can still pass it to
  // ClearDelay.
  EXPECT_TRUE(d->Event_Time.Empty());
  TM().ClearDelay(d);
  TM().Update(1.0f);
  EXPECT_EQ(fired, 1);
}

TEST(DelayTest, ZeroDelayFiresInTheFirstFrame) {
  int fired = 0;
  // The returned pointer is dropped at once; the model's list keeps the delay alive until it has
  // run.
  TM().Delay(0)->Event_Time.Add([&] { ++fired; });
  TM().Update(0.0f);
  EXPECT_EQ(fired, 1);
}

TEST(DelayTest, ClearedDelayNeverRunsAndNullOrRepeatedClearsAreIgnored) {
  auto d = TM().Delay(100);
  auto other = TM().Delay(100);
  int fired = 0, otherFired = 0;
  d->Event_Time.Add([&] { ++fired; });
  other->Event_Time.Add([&] { ++otherFired; });
  TM().ClearDelay(d);
  TM().ClearDelay(d);
  TM().ClearDelay(nullptr);
  // Periodic timers have the same type as delays, so the call compiles; it must leave timerList
  // untouched.
  TM().ClearDelay(TM().Timer(1000));  // a periodic timer is not a delay
  EXPECT_TRUE(d->Event_Time.Empty());
  EXPECT_EQ(TM().timerList.size(), 1u);
  TM().Update(1.0f);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(otherFired, 1);
}

TEST(DelayTest, DelaysDueInOneFrameRunFromTheNewestToTheOldest) {
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) TM().Delay(100)->Event_Time.Add([&order, i] { order.push_back(i); });
  TM().Update(0.1f);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

// A periodic timer runs before the delay walk, so its new delay is already the newest entry when
// the walk starts and runs first. A delay added during the walk lies behind the current position
// and is not reached until the next frame.
TEST(DelayTest, DelayMadeByADelayWaitsForTheNextFrameButOneMadeByAPeriodicTimerDoesNot) {
  std::vector<std::string> log;
  TM().Delay(0)->Event_Time.Add([&] {
    log.push_back("first");
    TM().Delay(0)->Event_Time.Add([&] { log.push_back("from delay"); });
  });
  auto tick = TM().Timer(1000);
  EventToken tok = tick->Event_Time.Add([&] { TM().Delay(0)->Event_Time.Add([&] { log.push_back("from timer"); }); });
  TM().Update(1.0f);
  // The timer outlives this test and its handler refers to the local log, so it has to come off by
  // hand; this suite has no fixture that does it.
  tick->Event_Time.Remove(tok);
  EXPECT_EQ(log, (std::vector<std::string>{"from timer", "first"}));
  EXPECT_EQ(TM().timerList.size(), 1u);
  TM().Update(0.0f);
  EXPECT_EQ(log.back(), "from delay");
  EXPECT_TRUE(TM().timerList.empty());
}

// One handler shrinks the list from four entries to one while it is being walked. The walk must
// still reach d1, and reach it once.
TEST(DelayTest, HandlerCancellingOtherDelaysDuringTheWalkSkipsNoneAndRunsNoneTwice) {
  // Walk order: d3, d2, d1, d0. d2's handler cancels d0 (not yet reached) and d3 (already
  // advanced but not due), and cancels itself.
  std::vector<int> fired;
  auto d0 = TM().Delay(100);
  auto d1 = TM().Delay(100);
  auto d2 = TM().Delay(100);
  auto d3 = TM().Delay(500);
  d0->Event_Time.Add([&] { fired.push_back(0); });
  d1->Event_Time.Add([&] { fired.push_back(1); });
  d3->Event_Time.Add([&] { fired.push_back(3); });
  d2->Event_Time.Add([&] {
    fired.push_back(2);
    TM().ClearDelay(d0);
    TM().ClearDelay(d3);
    TM().ClearDelay(d2);
  });
  TM().Update(0.1f);
  EXPECT_EQ(fired, (std::vector<int>{2, 1}));
  EXPECT_TRUE(TM().timerList.empty());
  // d1 was advanced by 0.1 and gave up its period of 0.1; a second visit in the same frame would
  // have left another value.
  EXPECT_FLOAT_EQ(d1->time, 0.0f);
  TM().Update(1.0f);
  EXPECT_EQ(fired, (std::vector<int>{2, 1}));
}

// The new timer is added while the periodic timers are being run and is not advanced in that
// frame, so its time is 0 first and 0.1 after the next update.
TEST(DelayTest, PeriodicTimerRequestedDuringAFrameStartsCountingInTheNextFrame) {
  std::shared_ptr<Timer> late;
  EventToken tok = TM().Timer(100)->Event_Time.Add([&] {
    if (!late) late = TM().Timer(250);
  });
  TM().Update(0.1f);
  ASSERT_TRUE(late);
  EXPECT_FLOAT_EQ(late->time, 0.0f);
  TM().Timer(100)->Event_Time.Remove(tok);
  TM().Update(0.1f);
  EXPECT_FLOAT_EQ(late->time, 0.1f);
}

}  // namespace

#include "framework/core/ServerTime.h"

namespace {

// The clock reads `now` (no real time has passed in a fresh test process).
void ClockAt(int32_t now) {
  ServerTime::time = now;
  ServerTime::localTime = 0;
}

// The day is cut after shifting by 8 hours: 1700000000 + 28800 rounds down to 1700006400, and
// taking the 28800 off again gives 1699977600. Both Today functions have to agree on it.
TEST(CalendarTest, TodayIsMidnightOfUtcPlus8) {
  struct Case {
    int32_t now, today;
  } cases[] = {
      {1700000000, 1699977600},  // 2023-11-15 06:13:20 UTC+8
      {1699977600, 1699977600},  // exactly midnight
      {1699977599, 1699891200},  // one second before
      {1700063999, 1699977600},  // 2023-11-15 23:59:59 UTC+8 is 15:59:59 UTC the same day
      {1700064000, 1700064000},  // 2023-11-16 00:00 UTC+8 is still 2023-11-15 in UTC
  };
  for (const Case& c : cases) {
    ClockAt(c.now);
    EXPECT_EQ(TimerModel::Today(), c.today) << c.now;
    EXPECT_EQ(ServerTime::Today(), c.today) << c.now;
  }
}

// Sunday counts as the seventh day, so Sunday 03:00 goes back six days to the Monday before it.
// The same hour is still Saturday in UTC, so the shift to UTC+8 has to come before the weekday is
// found.
TEST(CalendarTest, WeekStartsOnMondayAndASundayBelongsToThePreviousMonday) {
  const int32_t monday = 1699804800;  // 2023-11-13 00:00 UTC+8
  struct Case {
    const char* what;
    int32_t now, week;
  } cases[] = {
      {"Monday 00:00", monday, monday},
      {"Wednesday", 1700000000, monday},
      {"Sunday 03:00 (Saturday in UTC)", monday + 6 * 86400 + 3 * 3600, monday},
      {"Sunday 23:59:59", monday + 7 * 86400 - 1, monday},
      {"next Monday 00:00", monday + 7 * 86400, monday + 7 * 86400},
      {"Sunday 00:00 (Saturday 16:00 UTC)", monday - 86400, monday - 7 * 86400},
  };
  for (const Case& c : cases) {
    ClockAt(c.now);
    EXPECT_EQ(TimerModel::Week(), c.week) << c.what;
  }
}

TEST(CalendarTest, ToTimeIsTheUtcPlus8WallClockAndConvertsBack) {
  DateTime d = TimerModel::ToTime(1700000000);
  EXPECT_EQ(d, (DateTime{2023, 11, 15, 6, 13, 20}));
  EXPECT_EQ(d.DayOfWeek(), 3);
  EXPECT_EQ(TimeUtil::ConvertDateTimeToUtc_10(d), 1700000000);
  EXPECT_EQ(TimerModel::ToTime(-28800), (DateTime{1970, 1, 1, 0, 0, 0}));
  // One second before the local start of 1970 the count is negative and has to round down to the
  // previous day, not towards zero.
  EXPECT_EQ(TimerModel::ToTime(-28801), (DateTime{1969, 12, 31, 23, 59, 59}));
  EXPECT_EQ(TimerModel::ToTime(951782400 - 28800), (DateTime{2000, 2, 29, 0, 0, 0}));  // leap day
  // The two days lead over 29 February, since 2024 is a leap year.
  EXPECT_EQ((DateTime{2024, 2, 28}).AddDays(2), (DateTime{2024, 3, 1}));
  // Far outside the calendar's range the conversion stays defined.
  EXPECT_EQ(TimerModel::ToTime(INT64_MAX).year, 9999);
  EXPECT_EQ(TimerModel::ToTime(INT64_MIN).year, 1);
}

// TimeShort shows the two largest units without padding, so 60 and 3600 both read "1:0". TimeShow
// splits off days, while TimeHHMM and Time let the hours grow past 24: 90061 s is one day and one
// hour in the first and 25 hours in the other two. TimeHHMM drops the seconds from one hour on.
// Negative input never shows a minus sign.
TEST(TimeTextTest, DurationTexts) {
  struct Case {
    int64_t t;
    const char *shortText, *show, *hhmm, *clock;
  } cases[] = {
      {-5, "00:00", "00分00秒", "00分00秒", "00:00:00"},
      {0, "00:00", "0秒", "0秒", "00:00:00"},
      {59, "0:59", "59秒", "59秒", "00:00:59"},
      {60, "1:0", "1分0秒", "1分0秒", "00:01:00"},
      {3600, "1:0", "1小时0分0秒", "1小时0分", "01:00:00"},
      {3661, "1:1", "1小时1分1秒", "1小时1分", "01:01:01"},
      {3725, "1:2", "1小时2分5秒", "1小时2分", "01:02:05"},
      {86400, "1d:0", "1天0小时0分0秒", "24小时0分", "24:00:00"},
      {90061, "1d:1", "1天1小时1分1秒", "25小时1分", "25:01:01"},
      {360000, "4d:4", "4天4小时0分0秒", "100小时0分", "100:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimerModel::TimeShort(c.t), c.shortText) << c.t;
    EXPECT_EQ(TimerModel::TimeShow(c.t), c.show) << c.t;
    EXPECT_EQ(TimerModel::TimeHHMM(c.t), c.hhmm) << c.t;
    EXPECT_EQ(TimerModel::Time(c.t), c.clock) << c.t;
  }
}

}  // namespace
