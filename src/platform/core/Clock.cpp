/*
 * Gives the local date and time, from the device or from a value that freezes it, and converts
 * dates to and from ticks. now() looks first at the static override that setFixedTime and
 * clearFixedTime change. The tick conversions go through a day count in which 0001-01-01 is day 0,
 * using two helpers that undo each other, and apply no time zone.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace lh::clock {
namespace {

std::optional<DateTime>& fixedTime() {
  static std::optional<DateTime> value;
  return value;
}

// Days from 0001-01-01 to the given civil date (Howard Hinnant's days_from_civil, shifted).
std::int64_t daysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day last, so January and February belong to
  // the year before.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = unsigned(year - era * 400);
  // Months run from March as 0 to February as 11. 1 April gives (153 + 2) / 5 = 31, the days of
  // March.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era is 400 years, or 146097 days. 2000-03-01 is day 0 of era 5: 11017 days since 1970, and
  // 730179 as the result.
  const std::int64_t daysSince1970 = era * 146097 + std::int64_t(dayOfEra) - 719468;
  return daysSince1970 + 719162;  // 0001-01-01 lies 719162 days before 1970-01-01
}

void civilFromDays(std::int64_t daysSince0001, int& year, int& month, int& day) {
  // Moves day 0 back 306 days to 0000-03-01, where era 0 starts.
  std::int64_t z = daysSince0001 - 719162 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned dayOfEra = unsigned(z - era * 146097);
  // The corrections take out the leap days, so the last day of an era, 146096, still gives year
  // 399 and not 400.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = int(std::int64_t(yearOfEra) + era * 400 + (month <= 2));
}

}  // namespace

DateTime now() {
  if (fixedTime()) return *fixedTime();
  const auto point = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(point);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceEpoch = point.time_since_epoch();
  const int millis =
      int(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
  // std::tm counts years from 1900 and months from 0.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     millis};
}

void setFixedTime(const DateTime& value) { fixedTime() = value; }
void clearFixedTime() { fixedTime().reset(); }

std::int64_t toTicks(const DateTime& value) {
  const std::int64_t days = daysFromCivil(value.year, value.month, value.day);
  const std::int64_t seconds = days * 86400 + value.hour * 3600 + value.minute * 60 + value.second;
  return seconds * ticksPerSecond + std::int64_t(value.millisecond) * 10'000;
}

DateTime fromTicks(std::int64_t ticks) {
  // Negative ticks become 0001-01-01 00:00.
  if (ticks < 0) ticks = 0;
  DateTime result;
  civilFromDays(ticks / ticksPerDay, result.year, result.month, result.day);
  std::int64_t rest = ticks % ticksPerDay;
  result.hour = int(rest / ticksPerHour);
  rest %= ticksPerHour;
  result.minute = int(rest / (60 * ticksPerSecond));
  rest %= 60 * ticksPerSecond;
  result.second = int(rest / ticksPerSecond);
  // Anything below a millisecond (10,000 ticks) is cut off, so ticks survive a round trip only in
  // whole milliseconds.
  result.millisecond = int(rest % ticksPerSecond / 10'000);
  return result;
}

}  // namespace lh::clock
