#pragma once
// One wheel of a truck or trailer, authored as a child object (under "Wheel Colliders"): its
// position in the vehicle is the top of the suspension, its fields the wheel's size, suspension
// and tyre. The vehicle that owns the body steps it every physics step; the wheel then moves its
// model (under "Wheel Models") to where the wheel really is, turned by steering and rolling.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/WheelPhysics.h"

namespace lh {

class VehicleController;

class VehicleWheel : public Component {
 public:
  // Size, suspension and tyre as the content gives them; its `mount` follows the wheel's place.
  WheelDesign design;
  bool steer = false;      // turned by the steering (front axle)
  bool drive = false;      // driven by the engine
  bool handbrake = false;  // held by the handbrake
  Ref<GameObject> model;   // the visible wheel, moved to the wheel's place each frame
  // The vehicle whose pedals work this wheel's brake: its own truck, or for a trailer's wheel the
  // truck that tows it (re-linked when the trailer changes truck).
  Ref<VehicleController> carController;

  // The design for the solver, its `mount` brought to the wheel's place in the frame of
  // `bodyObject`.
  const WheelDesign& mountedOn(const GameObject& bodyObject);
  WheelState& state() { return state_; }
  const WheelState& state() const { return state_; }

  void start() override;
  void lateUpdate() override;

 private:
  // The model's rotation relative to the vehicle as authored (mirrored left wheels and the like).
  glm::quat modelRest_{1.0f, 0.0f, 0.0f, 0.0f};
  bool modelRestTaken_ = false;
  WheelState state_;
};

}  // namespace lh
