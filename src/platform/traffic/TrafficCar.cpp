#include "platform/traffic/TrafficCar.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNavigation.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace lh {
namespace {

// How fast a hit car loses its speed once it slides on its own: about 0.8 g with the tyres
// scrubbing sideways, so it stops within a few car lengths.
constexpr float kCrashDrag = 0.9f;

Ref<GameObject> childRef(GameObject& root, const char* path) {
  GameObject* found = root.find(path);
  return found ? Ref<GameObject>(found) : Ref<GameObject>();
}

}  // namespace

void TrafficCar::awake() {
  GameObject& root = gameObject();
  body_ = Ref<Rigidbody>(root.getComponent<Rigidbody>());
  trailer_ = childRef(root, "Trailer");
  nightLamps_ = childRef(root, "Lights/Night");
  brakeLamps_ = childRef(root, "Lights/Brake");
  RefreshPlayer();
}

void TrafficCar::RefreshPlayer() {
  GameObject* tagged = Engine::instance().scene().findWithTag(playerTag);
  // The tag sits on the truck's body part; the car gives way to the whole vehicle.
  while (tagged && tagged->parent() && !tagged->getComponent<Rigidbody>())
    tagged = tagged->parent();
  player = tagged ? Ref<GameObject>(tagged) : Ref<GameObject>();
}

float TrafficCar::overallLength() const {
  if (!hasTrailer()) return length;
  return 0.5f * length - hitch + trailerLength;
}

void TrafficCar::applyPose(const LaneNetwork& network, const TrafficNavigation& navigation) {
  const float front = 0.5f * length;
  const glm::vec3 frontWheels = navigation.pointAt(network, frontAxle - front);
  const glm::vec3 rearWheels = navigation.pointAt(network, rearAxle - front);
  const float share = frontAxle / (frontAxle - rearAxle);
  const glm::vec3 origin = frontWheels + (rearWheels - frontWheels) * share;
  const glm::quat rotation = math::lookRotation(frontWheels - rearWheels, math::up);
  transform().setPositionAndRotation(origin, rotation);
  if (!trailer_) return;
  // The trailer pivots on the king pin and its axles run in the tractor's track.
  const glm::vec3 kingPin = transform().transformPoint({0.0f, 0.0f, hitch});
  const glm::vec3 axles = navigation.pointAt(network, hitch - front - trailerAxle);
  trailer_->transform().setPositionAndRotation(kingPin,
                                               math::lookRotation(kingPin - axles, math::up));
}

void TrafficCar::wear(MeshHandle body) {
  GameObject* chassis = gameObject().find("Chassis");
  MeshRenderer* drawn = chassis ? chassis->getComponent<MeshRenderer>() : nullptr;
  if (!drawn || !body) return;
  drawn->mesh = body;
  if (GameObject* wheels = gameObject().find("Wheels")) wheels->setActive(false);
}

void TrafficCar::showLights(bool night, bool braking) {
  const int state = (night ? 1 : 0) | (braking ? 2 : 0);
  if (state == lightState_) return;
  lightState_ = state;
  if (nightLamps_) nightLamps_->setActive(night);
  if (brakeLamps_) brakeLamps_->setActive(braking);
}

void TrafficCar::crash(const glm::vec3& velocity) {
  if (crashed_) return;
  crashed_ = true;
  if (Rigidbody* body = body_.get()) {
    body->setKinematic(false);
    body->drag = kCrashDrag;
    body->angularDrag = 2.0f;
    body->velocity(velocity);
  }
  showLights(lightState_ & 1, false);
}

void TrafficCar::onCollisionEnter(const Collision& collision) {
  // Only something that moves by itself knocks a car off its lane: another kinematic car never
  // touches it (they keep their distance), and the road is static.
  Rigidbody* other = collision.rigidbody;
  if (crashed_ || !other || other->isKinematic) return;
  if (other->gameObject().getComponentInParent<TrafficCar>()) return;
  // The step just met the car as a wall of endless mass; the two masses share their momentum
  // instead, as a real car knocked by a truck would, and the truck keeps what that leaves it.
  const TrafficDriver* driver = gameObject().getComponent<TrafficDriver>();
  const glm::vec3 own = transform().forward() * (driver ? driver->speed : 0.0f);
  const glm::vec3 before = own - collision.relativeVelocity;
  const float mine = body_ ? body_->mass : 1000.0f;
  const float theirs = std::max(other->mass, 1.0f);
  const glm::vec3 shared = (theirs * before + mine * own) / (theirs + mine);
  crash(shared);
  other->velocity(shared);
}

}  // namespace lh
