/*
 * Turns calendar dates into day counts and back with integer arithmetic alone, and builds the Unix
 * time, weekday and day-shift operations on top of that pair. Both conversions count years from 1
 * March, so a leap day falls at the end of its year, and group them into 400-year eras of 146097
 * days. DaysFromCivil and CivilFromDays must stay exact inverses, because AddDays goes through one
 * and returns through the other. Nothing here keeps state or reads a clock.
 */
#include "framework/core/TimeUtil.h"

namespace {
// Rounds towards minus infinity, where C++ division rounds towards zero: -1 / 400 is 0 with a
// remainder of -1 and the signs differ, so the result is -1. The era arithmetic needs this to keep
// the year or day within the era from going negative for early dates.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

// Worked for 1970-01-01: the year becomes 1969, era 4, year of era 369, month index 10, day of
// year 306, day of era 135080, and 4 * 146097 + 135080 - 719468 gives 0.
int64_t TimeUtil::DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February belong to the year that began the previous March.
  y -= m <= 2 ? 1 : 0;
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;
  // March becomes 0 and February 11, which puts the month of uneven length last.
  int64_t mp = (m + 9) % 12;
  // (153 * mp + 2) / 5 is the number of days before month mp, following the 31, 30, 31, 30, 31
  // pattern that repeats from March: 0, 31, 61, 92 and so on.
  int64_t doy = (153 * mp + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the number of days from 0000-03-01 to 1970-01-01, so the result is 0 on the latter
  // and negative before it.
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil step by step. The hour, minute and second of the result stay 0, so a caller
// that wants a time of day must set it afterwards.
DateTime TimeUtil::CivilFromDays(int64_t days) {
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365: one for each 4 years, put back for each
  // century, with a last correction for the final day of the era. Without them the last days of a
  // year could be counted into the next one. The result stays within 0 to 399.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The inverse of the days-before-month formula: day of year 306 gives (1530 + 2) / 153 = 10,
  // which is January.
  int64_t mp = (5 * doy + 2) / 153;
  DateTime out;
  out.day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // Moves January and February back to the calendar year they belong to, so the month has to be
  // worked out first.
  out.year = static_cast<int32_t>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  return out;
}

// The sum is made in 64 bits, so late dates do not overflow. 1970-01-01 08:00:00 gives 28800 -
// 28800 = 0, and earlier times give negative values.
int64_t TimeUtil::ConvertDateTimeToUtc_10(const DateTime& d) {
  return DaysFromCivil(d.year, d.month, d.day) * 86400 + int64_t{d.hour} * 3600 + int64_t{d.minute} * 60 + d.second -
         28800;
}

int32_t DateTime::DayOfWeek() const {
  int64_t days = TimeUtil::DaysFromCivil(year, month, day);
  // 1970-01-01 was a Thursday.
  int64_t w = (days + 4) % 7;
  // The remainder is negative for dates before 1969-12-28. For 1969-12-27 the day count is -5, the
  // remainder -1, and the result 6, a Saturday.
  return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

DateTime DateTime::Date() const {
  DateTime d = *this;
  d.hour = d.minute = d.second = 0;
  return d;
}

// Going through the day count carries over month ends, leap days and year ends, also for negative
// days: 31 January plus 1 is 1 February.
DateTime DateTime::AddDays(int32_t days) const {
  DateTime d = TimeUtil::CivilFromDays(TimeUtil::DaysFromCivil(year, month, day) + days);
  // CivilFromDays returns midnight, so the time of day is copied back from this date-time.
  d.hour = hour;
  d.minute = minute;
  d.second = second;
  return d;
}
