#pragma once
// How a driver chooses an acceleration: the intelligent driver model. It blends the wish to reach
// the desired speed with the wish to keep a safe gap to the vehicle ahead, the gap growing with
// speed (a time headway) and with the speed at which the gap closes. On top of the model the
// driver reacts to the leader braking: he plans with the speed the leader will have after his
// reaction time, as a driver who sees brake lights does, rather than with its speed now.
#include <optional>

namespace lh {

// The vehicle ahead as a driver sees it.
struct Leader {
  float gap = 0.0f;           // metres from our front to its rear
  float speed = 0.0f;         // m/s along our way
  float acceleration = 0.0f;  // m/s^2; negative while it brakes
};

struct DriverModel {
  float maxAcceleration = 1.4f;     // m/s^2 from a standstill on a free road
  float comfortableBraking = 2.5f;  // m/s^2 a driver brakes at when nothing forces more
  float maxBraking = 8.0f;          // m/s^2: the tyres' limit on a dry road
  float timeHeadway = 1.4f;         // seconds of gap kept at speed
  float minimumGap = 2.5f;          // metres kept when standing in a queue
  float reactionTime = 0.6f;        // seconds
  float exponent = 4.0f;            // how sharply the free-road acceleration fades near speed

  // The acceleration (m/s^2, negative when braking) at `speed` towards `desiredSpeed` (both
  // m/s), behind `leader` if there is one. Never beyond maxBraking or maxAcceleration.
  float acceleration(float speed, float desiredSpeed, const std::optional<Leader>& leader) const;
  // The gap the model wants at `speed` behind a leader at `leaderSpeed`.
  float desiredGap(float speed, float leaderSpeed) const;

  // A car's, a van's and a truck's figures.
  static DriverModel car();
  static DriverModel van();
  static DriverModel truck();
};

}  // namespace lh
