#include "platform/traffic/DriverModel.h"

#include <algorithm>
#include <cmath>

namespace lh {

float DriverModel::desiredGap(float speed, float leaderSpeed) const {
  const float closing = speed - leaderSpeed;
  const float dynamic = speed * timeHeadway +
                        speed * closing / (2.0f * std::sqrt(maxAcceleration * comfortableBraking));
  return minimumGap + std::max(0.0f, dynamic);
}

float DriverModel::acceleration(float speed, float desiredSpeed,
                                const std::optional<Leader>& leader) const {
  // Told to stand (a car whose road ends, one stopped by the game): it stops as hard as it can.
  if (desiredSpeed <= 0.0f) return speed > 0.0f ? -maxBraking : 0.0f;
  const float wanted = desiredSpeed;
  float result = maxAcceleration * (1.0f - std::pow(std::max(speed, 0.0f) / wanted, exponent));
  if (leader) {
    if (leader->gap <= 0.0f) return -maxBraking;
    // Close behind a standing vehicle a driver stops instead of creeping up the last metres.
    if (leader->speed < 0.1f && leader->gap < minimumGap + 3.0f && speed < 1.5f) {
      return -comfortableBraking;
    }
    // The speed the leader will have once we have reacted to its brake lights.
    const float seen = leader->acceleration < 0.0f
                           ? std::max(0.0f, leader->speed + leader->acceleration * reactionTime)
                           : leader->speed;
    const float ratio = desiredGap(speed, seen) / leader->gap;
    result -= maxAcceleration * ratio * ratio;
  }
  return std::clamp(result, -maxBraking, maxAcceleration);
}

DriverModel DriverModel::car() { return DriverModel{}; }

DriverModel DriverModel::van() {
  DriverModel model;
  model.maxAcceleration = 1.1f;
  model.timeHeadway = 1.6f;
  return model;
}

DriverModel DriverModel::truck() {
  DriverModel model;
  model.maxAcceleration = 0.6f;
  model.comfortableBraking = 2.0f;
  model.maxBraking = 5.5f;
  model.timeHeadway = 1.8f;
  model.minimumGap = 4.0f;
  return model;
}

}  // namespace lh
