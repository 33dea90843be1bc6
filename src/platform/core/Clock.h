#pragma once
// The device's local date and time, as a service tests can set.
#include <cstdint>

namespace lh::clock {

struct DateTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
};

// Local date and time of the device, or the fixed value a test set.
DateTime now();

// Freezes now() at a value (tests); clearFixedTime() returns to the device clock.
void setFixedTime(const DateTime& value);
void clearFixedTime();

// Ticks are 100 ns intervals since 0001-01-01 00:00 of the proleptic Gregorian calendar.
constexpr std::int64_t ticksPerSecond = 10'000'000;
constexpr std::int64_t ticksPerHour = ticksPerSecond * 3600;
constexpr std::int64_t ticksPerDay = ticksPerHour * 24;
std::int64_t toTicks(const DateTime& value);
DateTime fromTicks(std::int64_t ticks);

}  // namespace lh::clock
