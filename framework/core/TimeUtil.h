#pragma once
#include <compare>
#include <cstdint>

// A calendar date-time with no time zone (the game uses it for UTC+8 wall-clock times).
// Fields are always normalised: month 1-12, day 1-31, hour 0-23, minute and second 0-59.
struct DateTime {
  int32_t year = 1970;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;

  // Sunday 0, Monday 1, ... Saturday 6.
  int32_t DayOfWeek() const;
  // 00:00 of the same day.
  DateTime Date() const;
  DateTime AddDays(int32_t days) const;
  auto operator<=>(const DateTime&) const = default;
};

class TimeUtil {
 public:
  // Seconds from 1970-01-01 00:00 to d, less the 8 hours of UTC+8: the Unix time of a UTC+8
  // wall-clock date-time.
  static int64_t ConvertDateTimeToUtc_10(const DateTime& d);
  // Days since 1970-01-01 of a date, and back.
  static int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d);
  static DateTime CivilFromDays(int64_t days);
};
