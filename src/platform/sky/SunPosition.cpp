/*
 * Turns a local date, time and place into bearings of the sun and moon, a lunar phase and a
 * day/night blend. The date becomes a day of the year and a fractional hour, from which one shared
 * routine computes the bearing. The moon goes through that same routine with its hour set back, so
 * a change to the sun's arc moves the moon too.
 */
#include "platform/sky/SunPosition.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh::sky {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double synodicMonthDays = 29.530588853;

// Counts from 1: 1 February lies 31 days after new year and gives 32.
int dayOfYear(const clock::DateTime& date) {
  const clock::DateTime newYear{date.year, 1, 1};
  return int((clock::toTicks({date.year, date.month, date.day}) - clock::toTicks(newYear)) /
             clock::ticksPerDay) +
         1;
}

double hourOf(const clock::DateTime& t) { return t.hour + t.minute / 60.0 + t.second / 3600.0; }

// The sun seen from `place` when the local clock reads `hours` on day `day` of the year
// (the usual equation-of-time and declination series).
Bearing bearingAt(int day, double hours, const Place& place) {
  const double gamma = 2 * pi / 365.0 * (day - 1 + (hours - 12) / 24.0);
  const double equationOfTime =
      229.18 * (0.000075 + 0.001868 * std::cos(gamma) - 0.032077 * std::sin(gamma) -
                0.014615 * std::cos(2 * gamma) - 0.040849 * std::sin(2 * gamma));
  const double declination = 0.006918 - 0.399912 * std::cos(gamma) + 0.070257 * std::sin(gamma) -
                             0.006758 * std::cos(2 * gamma) + 0.000907 * std::sin(2 * gamma) -
                             0.002697 * std::cos(3 * gamma) + 0.00148 * std::sin(3 * gamma);
  const double solarMinutes =
      hours * 60 + equationOfTime + 4 * place.longitude - 60 * place.utcOffsetHours;
  // Four minutes turn the sky by 1 degree, and solar noon is 0. At the default place, leaving out
  // the equation of time, clock noon gives 720 + 44 - 60 = 704 minutes, so -4 degrees: still
  // morning.
  const double hourAngle = glm::radians(solarMinutes / 4 - 180);
  const double latitude = glm::radians(double(place.latitude));

  // East-north-up components of the direction towards the sun.
  const double up = std::sin(latitude) * std::sin(declination) +
                    std::cos(latitude) * std::cos(declination) * std::cos(hourAngle);
  const double east = -std::cos(declination) * std::sin(hourAngle);
  const double north = std::cos(latitude) * std::sin(declination) -
                       std::sin(latitude) * std::cos(declination) * std::cos(hourAngle);

  Bearing bearing;
  bearing.direction = glm::normalize(glm::vec3(float(east), float(up), float(north)));
  // Rounding can push the sine just past 1, where asin would give NaN.
  bearing.elevation = float(glm::degrees(std::asin(std::clamp(up, -1.0, 1.0))));
  float azimuth = float(glm::degrees(std::atan2(east, north)));
  // atan2 puts west at -90, which becomes 270.
  bearing.azimuth = azimuth < 0 ? azimuth + 360 : azimuth;
  return bearing;
}

}  // namespace

Bearing sun(const clock::DateTime& local, const Place& place) {
  return bearingAt(dayOfYear(local), hourOf(local), place);
}

float moonPhase(const clock::DateTime& local) {
  // New moon of 2000-01-06 18:14 UTC.
  const double reference = double(clock::toTicks({2000, 1, 6, 18, 14}));
  const double days = (double(clock::toTicks(local)) - reference) / double(clock::ticksPerDay);
  // fmod keeps the sign, so a date before the reference may give -0.25, which the return turns
  // into 0.75.
  const double phase = std::fmod(days / synodicMonthDays, 1.0);
  return float(phase < 0 ? phase + 1 : phase);
}

// The hour may go negative: 6:00 at phase 0.5 passes -6, which yields the same hour angle as 18:00
// because only its sine and cosine are used.
Bearing moon(const clock::DateTime& local, const Place& place) {
  // The moon rises about 24 h x phase later than the sun.
  return bearingAt(dayOfYear(local), hourOf(local) - 24.0 * moonPhase(local), place);
}

float dayFactor(float sunElevationDegrees) {
  // Smoothstep over -6 to 6 degrees: -3 gives t = 0.25 and a factor of about 0.16.
  const float t = std::clamp((sunElevationDegrees + 6.0f) / 12.0f, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace lh::sky
