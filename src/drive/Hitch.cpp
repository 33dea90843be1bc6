#include "drive/Hitch.h"

#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"

#include <cmath>

namespace lh::drive {

namespace {

glm::vec3 localConnectPoint(const lh::GameObject& vehicle) {
  const lh::GameObject* point = vehicle.find("Static/ConnectPoint");
  return point ? point->transform().localPosition() : glm::vec3(0);
}

glm::vec3 fifthWheel(const lh::GameObject& truck) {
  const lh::GameObject* point = truck.find("Static/ConnectPoint");
  return point ? point->transform().position() : truck.transform().position();
}

// A body just moved by its transform keeps the speed it had; stopping it and letting it settle
// from rest keeps the joint from snapping the pair together.
void calm(lh::Rigidbody* body) {
  if (!body) return;
  body->velocity(glm::vec3(0));
  body->angularVelocity(glm::vec3(0));
  body->sleep();
}

}  // namespace

glm::vec3 hitchedTrailerPosition(const lh::GameObject& truck, const lh::GameObject& trailer,
                                 const glm::quat& trailerRotation) {
  const glm::vec3 kingPin = localConnectPoint(trailer);
  const float yaw = lh::math::toEuler(trailerRotation).y;
  // The king pin sits ahead of the trailer's origin: turned by the yaw less a half turn, its
  // offset points from the fifth wheel back to where the trailer's origin belongs.
  return fifthWheel(truck) +
         lh::math::fromEuler(0, yaw - 180, 0) * glm::vec3(0, std::abs(kingPin.y), kingPin.z);
}

bool hitchTrailer(lh::GameObject& truck, lh::GameObject& trailer,
                  const glm::quat& trailerRotation) {
  auto* controller = truck.getComponentInChildren<lh::VehicleController>(true);
  auto* hitch = trailer.getComponent<lh::VehicleTrailer>();
  lh::GameObject& truckObject = controller ? controller->gameObject() : truck;
  trailer.transform().setPositionAndRotation(
      hitchedTrailerPosition(truckObject, trailer, trailerRotation), trailerRotation);
  auto* trailerBody = trailer.getComponent<lh::Rigidbody>();
  if (trailerBody) trailerBody->setKinematic(false);
  if (!controller || !hitch) return false;
  if (!hitch->connect(*controller, lh::hitchPointOf(truckObject))) return false;
  auto* truckBody = truckObject.getComponent<lh::Rigidbody>();
  calm(truckBody);
  calm(trailerBody);
  if (truckBody) truckBody->wakeUp();
  if (trailerBody) trailerBody->wakeUp();
  return true;
}

}  // namespace lh::drive
