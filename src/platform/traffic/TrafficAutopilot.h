#pragma once
// A traffic driver at the wheel of a vehicle that drives by its own physics (the player's truck
// in a scripted session or a demo): it keeps the lane and the road's speed, follows and brakes for
// the traffic and takes turns at junctions like the traffic's drivers, and works the vehicle's
// own pedals and steering, never its body. Steering is pure pursuit of a lane point ahead of the
// rear axle; the pedals turn the driver's wish for acceleration into throttle or brake.
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/splines/RoadGraph.h"

#include <glm/vec3.hpp>

#include <vector>

namespace lh {

class LaneNetwork;
class TrafficDriver;
class TrafficNavigation;
class VehicleController;

class TrafficAutopilot : public Component {
 public:
  float secondsLeft = -1.0f;  // game seconds until it hands back; negative: until stopped

  // Finds the lane under the vehicle and takes over. False (and nothing taken) when the vehicle
  // has no controller or stands on no lane in its driving direction.
  bool begin(const LaneNetwork& network, RandomGenerator& random,
             const std::vector<RoadEdgeId>& plannedRoads);
  // Hands the controls back with the pedals released.
  void end();

  TrafficNavigation* navigation() const;
  TrafficDriver* driver() const;
  VehicleController* controller() const;
  // Metres from the vehicle's front to the rear of its trailer (or its own rear).
  float length() const;
  // The front of the vehicle in the world.
  glm::vec3 front() const;
  float forwardSpeed() const;

  // One step: follows the vehicle on its lane, then works the controls towards `acceleration`.
  void drive(const LaneNetwork& network, RandomGenerator& random, float acceleration, float dt);

  void onDestroy() override;

 private:
  void measure();
  float steering(const LaneNetwork& network) const;

  Ref<VehicleController> controller_;
  Ref<TrafficNavigation> navigation_;
  Ref<TrafficDriver> driver_;
  bool wasAIController_ = false;
  float frontZ_ = 3.0f, rearZ_ = -4.0f;  // the vehicle's own extent, in its frame
  float frontAxleZ_ = 2.0f, rearAxleZ_ = -2.0f;
  bool active_ = false;
};

}  // namespace lh
