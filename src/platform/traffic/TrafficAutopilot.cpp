/*
 * Drives a truck along the lanes by setting the same pedal and steering inputs its
 * VehicleController reads. `begin` measures the rig, finds a lane, attaches navigation and driver
 * components and switches the controller to AI input. From then on the caller hands `drive` a
 * wanted acceleration, which becomes gas, brake or handbrake, while the steering follows a point
 * ahead on the lane. `end` zeroes the inputs, restores the AI flag and destroys both components;
 * outside `begin` and `end`, `drive` does nothing.
 */
#include "platform/traffic/TrafficAutopilot.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNavigation.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleMath.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "platform/vehicle/VehicleWheel.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

// Throttle that holds a steady speed on the level, and the acceleration full throttle gives a
// loaded truck at motorway speed: the pedal is laid between them.
constexpr float kCruiseThrottle = 0.2f;
constexpr float kFullThrottleAcceleration = 0.5f;
// Deceleration the service brake gives at full pedal (a loaded rig brakes at 5-6 m/s^2).
constexpr float kFullBrake = 5.5f;
// Below this speed (km/h) a held brake pedal would ask the automatic box for reverse: standing,
// the driver holds the truck on the handbrake instead.
constexpr float kStandstillKmh = 3.0f;

// The extent along z, in `root`'s frame, of the solid boxes under `object`.
void extendAlongZ(const Transform& root, const GameObject& object, float& front, float& rear) {
  // `front` and `rear` only ever widen, so a second call with the trailer extends the extent found
  // for the truck.
  for (const BoxCollider* box : object.getComponentsInChildren<BoxCollider>()) {
    if (box->isTrigger) continue;
    for (const float end : {-0.5f, 0.5f}) {
      const glm::vec3 local = box->center + glm::vec3(0.0f, 0.0f, end * box->size.z);
      const float z = root.inverseTransformPoint(box->transform().transformPoint(local)).z;
      front = std::max(front, z);
      rear = std::min(rear, z);
    }
  }
}

}  // namespace

TrafficNavigation* TrafficAutopilot::navigation() const { return navigation_.get(); }
TrafficDriver* TrafficAutopilot::driver() const { return driver_.get(); }
VehicleController* TrafficAutopilot::controller() const { return controller_.get(); }

float TrafficAutopilot::length() const { return frontZ_ - rearZ_; }

glm::vec3 TrafficAutopilot::front() const { return transform().transformPoint({0, 0, frontZ_}); }

// Rolling backwards counts as standing still, so the look-ahead never shrinks through a negative
// speed.
float TrafficAutopilot::forwardSpeed() const {
  return controller_ ? std::max(0.0f, controller_->forwardSpeed()) : 0.0f;
}

// Needs `controller_` set. Everything is measured in the truck's own frame, so a trailer counts as
// it stands behind the truck at this moment.
void TrafficAutopilot::measure() {
  float front = 0.0f, rear = 0.0f;
  extendAlongZ(transform(), gameObject(), front, rear);
  if (VehicleTrailer* trailer = controller_->trailer()) {
    extendAlongZ(transform(), trailer->gameObject(), front, rear);
  }
  // Without solid boxes both are still 0 and the earlier extent stays.
  if (front > rear) {
    frontZ_ = front;
    rearZ_ = rear;
  }
  float steered = 0.0f, fixed = 0.0f;
  int steeredCount = 0, fixedCount = 0;
  for (const Ref<VehicleWheel>& wheel : controller_->wheels()) {
    if (!wheel) continue;
    const float z = transform().inverseTransformPoint(wheel->transform().position()).z;
    (wheel->steer ? steered : fixed) += z;
    ++(wheel->steer ? steeredCount : fixedCount);
  }
  // Each axle position is the mean over its wheels; with either kind missing the division would be
  // by zero, so the former values stay.
  if (steeredCount > 0 && fixedCount > 0) {
    frontAxleZ_ = steered / static_cast<float>(steeredCount);
    rearAxleZ_ = fixed / static_cast<float>(fixedCount);
  }
}

bool TrafficAutopilot::begin(const LaneNetwork& network, RandomGenerator& random,
                             const std::vector<RoadEdgeId>& plannedRoads) {
  controller_ = Ref<VehicleController>(gameObject().getComponent<VehicleController>());
  if (!controller_) return false;
  // Must come before `front()`, which depends on the measured `frontZ_`.
  measure();
  const std::optional<LanePlace> place =
      network.nearestAlong(front(), transform().forward(), network.laneWidth());
  // Failing here leaves the controller's inputs and AI flag untouched and adds no components.
  if (!place) return false;
  auto* nav = gameObject().getComponent<TrafficNavigation>();
  if (!nav) nav = &gameObject().addComponent<TrafficNavigation>();
  auto* driver = gameObject().getComponent<TrafficDriver>();
  if (!driver) driver = &gameObject().addComponent<TrafficDriver>();
  navigation_ = Ref<TrafficNavigation>(nav);
  driver_ = Ref<TrafficDriver>(driver);
  nav->plannedRoads = plannedRoads;
  nav->place(network, place->lane, place->distance, random);
  driver->model = DriverModel::truck();
  // From km/h to m/s: 90 becomes 25.
  driver->maxSpeed = controller_->maxspeed / 3.6f;
  driver->desiredSpeedFactor = 0.92f;
  driver->speed = forwardSpeed();
  wasAIController_ = controller_->AIController;
  controller_->AIController = true;
  active_ = true;
  return true;
}

// Clearing `active_` first makes a repeated call, such as the one from `onDestroy`, return at
// once.
void TrafficAutopilot::end() {
  if (!active_) return;
  active_ = false;
  if (VehicleController* c = controller_.get()) {
    c->gasInput = 0.0f;
    c->brakeInput = 0.0f;
    c->steerInput = 0.0f;
    c->handbrakeInput = 0.0f;
    c->AIController = wasAIController_;
  }
  if (TrafficNavigation* nav = navigation_.get()) destroy(*nav);
  if (TrafficDriver* driver = driver_.get()) destroy(*driver);
}

void TrafficAutopilot::onDestroy() { end(); }

float TrafficAutopilot::steering(const LaneNetwork& network) const {
  const VehicleController& c = *controller_;
  const float v = forwardSpeed();
  // At 20 m/s this looks 22 m ahead; the limits take over below 2.5 m/s and above 27.5 m/s.
  const float lookAhead = std::clamp(6.0f + 0.8f * v, 8.0f, 28.0f);
  // The lane point that far ahead of the rear axle, which the truck turns about.
  const glm::vec3 target = navigation_->pointAt(network, lookAhead - (frontZ_ - rearAxleZ_));
  glm::vec3 local = transform().inverseTransformPoint(target) - glm::vec3(0, 0, rearAxleZ_);
  local.y = 0.0f;
  const float reach = std::max(glm::length(local), 1.0f);
  const float alpha = std::atan2(local.x, local.z);
  const float wheelbase = std::max(frontAxleZ_ - rearAxleZ_, 1.0f);
  // Pure pursuit: the wheel angle whose circle leads the rear axle through the target. With a 4 m
  // wheelbase, 20 m reach and alpha 0.1 rad it is about 2.3 degrees.
  const float wheelAngle = glm::degrees(std::atan(2.0f * wheelbase * std::sin(alpha) / reach));
  const float lock =
      steeringLock(c.steerAngle, c.highSpeedSteerAngle, c.highSpeedSteerAngleAtSpeed, c.speed);
  // The input is a share of the present lock: 2.3 degrees of a 23 degree lock gives 0.1.
  return std::clamp(wheelAngle / std::max(lock, 0.5f), -1.0f, 1.0f);
}

void TrafficAutopilot::drive(const LaneNetwork& network, RandomGenerator& random,
                             float acceleration, float) {
  VehicleController* c = controller_.get();
  TrafficNavigation* nav = navigation_.get();
  if (!active_ || !c || !nav) return;
  if (!c->engineRunning && !c->engineStarting()) c->KillOrStartEngine(false);
  // Comes before the steering, which takes its target from the navigation's place.
  nav->track(network, front(), random);
  c->steerInput = steering(network);
  float gas = 0.0f, brake = 0.0f, handbrake = 0.0f;
  // Between -0.15 and 0.02 neither pedal is pressed and the truck coasts. An acceleration of 0.1
  // gives 0.4 throttle, and -2.2 gives 0.4 brake.
  if (acceleration > 0.02f) {
    gas = std::clamp(kCruiseThrottle + acceleration / kFullThrottleAcceleration, 0.0f, 1.0f);
  } else if (acceleration < -0.15f) {
    brake = std::clamp(-acceleration / kFullBrake, 0.0f, 1.0f);
  }
  // Overrides the pedals above; a request of 0.1 or more skips this, so the truck can pull away.
  if (c->speed < kStandstillKmh && acceleration < 0.1f) {
    gas = 0.0f;
    brake = std::min(brake, 0.25f);
    handbrake = 1.0f;
  }
  c->gasInput = gas;
  c->brakeInput = brake;
  c->handbrakeInput = handbrake;
}

}  // namespace lh
