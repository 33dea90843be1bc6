/*
 * Each frame the driven truck's speed and pedals feed a timer, and once it has run long enough
 * without a break the panel is shown. Every button hides the panel first and then does its own
 * work, so the timer starts again from zero. Moving the truck measures its old place first,
 * carries a coupled trailer by the same turn and lift, and then places the truck itself.
 */
#include "drive/StuckHelp.h"

#include "drive/DrivingScene.h"
#include "drive/Init.h"
#include "drive/StuckHelpLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "world/RoadPose.h"
#include "world/WorldBuilder.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>

namespace lh::drive {

namespace {

lh::VehicleController* drivenTruck() {
  Init* init = Init::current();
  return init ? init->vehicle() : nullptr;
}

void stop(lh::GameObject& object) {
  if (auto* body = object.getComponent<lh::Rigidbody>()) {
    body->velocity(glm::vec3(0));
    body->angularVelocity(glm::vec3(0));
  }
}

// Heading in degrees from the level part of the forward vector: +z gives 0, +x gives 90 and -x
// gives -90. Pitch and roll do not enter, so a tilted truck still has a usable heading.
float yawOf(const lh::Transform& transform) {
  const glm::vec3 forward = transform.forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

// Moves `object` as the truck moves from `from` to its new place: turned by `turn` degrees about
// the truck's old position and lifted with it, standing upright.
void carryAlong(lh::GameObject& object, const glm::vec3& from, const glm::vec3& to, float turn) {
  const lh::Transform& t = object.transform();
  const glm::vec3 offset = lh::math::rotateByYaw(t.position() - from, turn);
  teleport(object, to + offset, lh::math::fromEuler(0, yawOf(t) + turn, 0));
  stop(object);
}

}  // namespace

StuckHelpLinks& StuckHelpLinks::current() {
  static StuckHelpLinks links;
  return links;
}

// Assigns into the one static object, so references already taken from current() stay valid and
// see the cleared link.
void StuckHelpLinks::reset() { current() = StuckHelpLinks{}; }

void StuckHelp::awake() {
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"Panel/Reset", [this] { ResetToRoad(); }},
      {"Panel/Rescue",
       [this] {
         withdraw();
         StuckHelpLinks::current().openRescue();
       }},
      {"Panel/Close",
       [this] {
         withdraw();
         // Set after the panel is hidden. Without it, a player still holding the gas would get the
         // panel back after another `stuckSeconds`.
         dismissed_ = true;
       }},
  };
  for (const auto& [path, action] : actions) {
    lh::GameObject* object = gameObject().find(path);
    auto* button = object ? object->getComponent<lh::Button>() : nullptr;
    if (!button) continue;
    button->onClick.removeAllListeners();
    button->onClick.addListener(*this, action);
  }
  // The content's x is kept before offer() can overwrite it with 0; later offers with a rescue
  // restore it from here.
  if (lh::RectTransform* rect = resetRect()) resetBeside_ = rect->anchoredPosition.x;
  withdraw();
}

lh::RectTransform* StuckHelp::resetRect() const {
  lh::GameObject* reset = gameObject().find("Panel/Reset");
  return reset ? reset->getComponent<lh::RectTransform>() : nullptr;
}

bool StuckHelp::offered() const {
  const lh::GameObject* panel = gameObject().find("Panel");
  return panel && panel->activeSelf();
}

void StuckHelp::update() {
  if (const lh::VehicleController* truck = drivenTruck()) watch(*truck);
}

// Between the two speeds nothing is forgiven: at 5 km/h the timer is back at zero, but a dismissed
// offer stays dismissed until the truck passes 8 km/h.
void StuckHelp::watch(const lh::VehicleController& truck) {
  if (truck.speed > movedSpeed) {
    dismissed_ = false;
    if (offered()) withdraw();
  }
  const bool pushing = truck.engineRunning && truck.canControl && truck.gasInput > 0.5f &&
                       truck.handbrakeInput < 0.5f && truck.fuelInput > 0.0f;
  // One frame without enough gas, or at standing speed or above, drops the whole count, so the
  // seconds must be consecutive.
  stuckFor_ = pushing && truck.speed < standingSpeed ? stuckFor_ + lh::Time::deltaTime() : 0.0f;
  if (stuckFor_ >= stuckSeconds && !dismissed_ && !offered()) offer();
}

void StuckHelp::offer() {
  lh::log::info("the truck is stuck: offering a reset to the road");
  // Asked at each offer, so a link set after this component woke still brings the button.
  const bool rescue = StuckHelpLinks::current().openRescue.isSet();
  setShownAt(&gameObject(), "Panel", true);
  setShownAt(&gameObject(), "Panel/Rescue", rescue);
  // Alone, the reset stands in the middle; beside the rescue, where the content puts it.
  if (lh::RectTransform* rect = resetRect())
    rect->anchoredPosition.x = rescue ? resetBeside_ : 0.0f;
}

void StuckHelp::withdraw() {
  setShownAt(&gameObject(), "Panel", false);
  stuckFor_ = 0.0f;
}

// Hides the panel even when it then returns false. All lookups come before the first move, so a
// failure leaves truck and trailer where they were.
bool StuckHelp::ResetToRoad() {
  withdraw();
  lh::VehicleController* truck = drivenTruck();
  const world::WorldBuilder* builder = world::WorldBuilder::current();
  if (!truck || !builder || !builder->world() || !builder->ground()) return false;
  lh::GameObject& body = truck->gameObject();
  const lh::Transform& t = body.transform();
  const std::optional<world::World::Pose> pose =
      world::nearestLanePose(*builder->world(), *builder->ground(), t.position(), t.forward());
  if (!pose) return false;
  // A copy, because `t` refers to the live transform, which changes once the truck is teleported.
  const glm::vec3 from = t.position();
  // Half a metre up, as the spawn points stand: the wheels settle onto the road.
  const glm::vec3 to = pose->position + glm::vec3(0, 0.5f, 0);
  // Also needs the old heading. A truck facing 90 on a road running at 0 gives -90, and the
  // trailer's offset and heading both turn by that, which keeps the pair in the same relation.
  const float turn = pose->yaw - yawOf(t);
  if (lh::VehicleTrailer* trailer = truck->trailer()) {
    carryAlong(trailer->gameObject(), from, to, turn);
  }
  teleport(body, to, lh::math::fromEuler(0, pose->yaw, 0));
  // Clears the speed and spin from before the move, which would otherwise carry on at the new
  // place.
  stop(body);
  lh::log::info("the truck was put back on the road");
  return true;
}

}  // namespace lh::drive
