#include "truck/cameras/CabSteeringWheel.h"

#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace lh::truck {

void CabSteeringWheel::awake() {
  vehicle_ = gameObject().getComponentInParent<lh::VehicleController>();
  rest_ = transform().localRotation();
}

void CabSteeringWheel::lateUpdate() {
  if (!vehicle_) return;
  turn_ = vehicle_->steerAngleNow() * ratio;
  // The column is the wheel's local z, pointing away from the driver: seen from the seat a
  // positive turn about it runs anticlockwise, so a clockwise turn is a negative one.
  const glm::quat spin = glm::angleAxis(glm::radians(-turn_), glm::vec3(0, 0, 1));
  transform().setLocalRotation(rest_ * spin);
}

}  // namespace lh::truck
