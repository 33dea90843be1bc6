#include "jobs/RescueRig.h"

#include "platform/content/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace lh::jobs {

namespace {

void stop(lh::GameObject* object) {
  auto* body = object ? object->getComponent<lh::Rigidbody>() : nullptr;
  if (!body) return;
  body->velocity({0, 0, 0});
  body->angularVelocity({0, 0, 0});
  body->sleep();
}

void wake(lh::GameObject* object) {
  if (auto* body = object ? object->getComponent<lh::Rigidbody>() : nullptr) body->wakeUp();
}

// The cab sways on a joint of its own; after a crash it may hang anywhere within its limits. It
// goes back to where the truck's model has it.
void restCab(lh::GameObject& truck) {
  lh::GameObject* cab = truck.find("Chassis/Head");
  const std::shared_ptr<const lh::GameObject> model = lh::resources::load("Truck/" + truck.name());
  const lh::GameObject* rest = model ? model->find("Chassis/Head") : nullptr;
  if (!cab || !rest) return;
  cab->transform().setLocalPosition(rest->transform().localPosition());
  cab->transform().setLocalRotation(rest->transform().localRotation());
}

}  // namespace

void moveTruck(lh::GameObject& truck, const RescuePlace& place) {
  lh::GameObject* cab = truck.find("Chassis/Head");
  stop(&truck);
  stop(cab);
  // The transform is the truth: the physics carries a moved transform into the bodies.
  truck.transform().setPositionAndRotation(place.position, place.rotation);
  restCab(truck);
  wake(&truck);
  wake(cab);
}

}  // namespace lh::jobs
