#pragma once
// On the cab's steering wheel "Chassis/Head/Interior/Wheel": turns the wheel about its column
// with the truck's front wheels, `ratio` degrees of steering wheel per degree of road wheel, the
// way the driver turns it: clockwise (as the driver sees it) for a right turn. It runs only
// while the interior is shown, that is while the cab view is active.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class VehicleController;
}

namespace lh::truck {

class CabSteeringWheel : public lh::Component {
 public:
  // A truck's steering gear: at the 36 degree lock of a standstill the wheel is 1.8 turns
  // from the middle, at motorway speed (7 degrees at most) about a third of a turn.
  float ratio = 18;

  // Degrees the wheel is turned now, clockwise as the driver sees it (positive for a right turn).
  float turn() const { return turn_; }

  void awake() override;
  // After the steps of the frame, so the wheel shows the steering the frame ended with.
  void lateUpdate() override;

 private:
  lh::Ref<lh::VehicleController> vehicle_;
  glm::quat rest_{1, 0, 0, 0};  // the wheel's tilt on its column as the model places it
  float turn_ = 0;
};

}  // namespace lh::truck
