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
  float radius = 0.52f;
  float suspensionDistance = 0.25f;
  float spring = 350000.0f;
  float damper = 30000.0f;
  float inertia = 40.0f;
  float forwardFriction = 1.0f;
  float sidewaysFriction = 0.95f;
  float forwardPeakSlip = 0.12f;
  float sidewaysPeakSlip = 0.16f;  // radians
  float nominalLoad = 30000.0f;
  bool steer = false;      // turned by the steering (front axle)
  bool drive = false;      // driven by the engine
  bool handbrake = false;  // held by the handbrake
  Ref<GameObject> model;   // the visible wheel, moved to the wheel's place each frame
  // The vehicle whose pedals work this wheel's brake: its own truck, or for a trailer's wheel the
  // truck that tows it (re-linked when the trailer changes truck).
  Ref<VehicleController> carController;

  // The wheel's description for the solver; `mount` is in the frame of `bodyObject`.
  WheelDesign design(const GameObject& bodyObject) const;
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
