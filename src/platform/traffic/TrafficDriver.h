#pragma once
// The driver of a traffic vehicle (or of the player's truck while it is autodriven): his
// temperament as the intelligent driver model's figures, how fast he likes to go against the
// road's speed, and what he does now.
#include "platform/core/Component.h"
#include "platform/traffic/DriverModel.h"

namespace lh {

class TrafficDriver : public Component {
 public:
  DriverModel model;
  float desiredSpeedFactor = 1.0f;  // of the lane's speed limit
  float maxSpeed = 36.0f;           // m/s the vehicle can do at all

  // What he does now (m/s, m/s^2).
  float speed = 0.0f;
  float acceleration = 0.0f;
  bool waiting = false;  // held at a junction by crossing traffic

  bool braking() const { return acceleration < -0.8f; }
};

}  // namespace lh
