/*
 * Runs one endless routine that looks at the world every half second and either guides the truck
 * to a job point or takes the guidance away. Each step finds the truck and the nearest point
 * afresh, then calls pointAt or stopGuiding. The arrow is shared with other guidance, so target_
 * records whether this component has aimed it and may still have to hide it.
 */
#include "jobs/JobPointGuide.h"

#include "platform/core/Behaviours.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Custom.h"
#include "state/Prefs.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <string>

namespace lh::jobs {

namespace {

constexpr const char* kArrow = "Truck/Arrow";
constexpr double kStepSeconds = 0.5;

template <class T>
T& componentOn(lh::GameObject& object) {
  if (T* found = object.getComponent<T>()) return *found;
  return object.addComponent<T>();
}

}  // namespace

// Cities whose point is not in the scene are passed over, and on equal distances the earlier city
// wins.
lh::GameObject* JobPointGuide::nearestJobPoint(glm::vec3 place) {
  lh::GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (state::Custom::Cities city : state::Custom::allCities()) {
    const std::string name(state::Custom::cityName(city));
    lh::GameObject* point = lh::find("Map/Cities/" + name + "/" + name + "Repair/Jobs");
    if (!point) continue;
    const float distance = glm::distance(point->transform().position(), place);
    if (distance < best) best = distance, nearest = point;
  }
  return nearest;
}

void JobPointGuide::start() { startRoutine(guide(), "guide"); }

lh::Routine JobPointGuide::guide() {
  while (true) {
    auto* vehicle = lh::Engine::instance().scene().findObjectOfType<lh::VehicleController>();
    lh::GameObject* point =
        vehicle ? nearestJobPoint(vehicle->gameObject().transform().position()) : nullptr;
    // A point is only looked up when there is a vehicle, so a non-null point also vouches for the
    // vehicle used here and in the pointAt call.
    const bool arrived =
        point && glm::distance(point->transform().position(),
                               vehicle->gameObject().transform().position()) < arrivedWithin;
    if (state::Prefs::Job::JobID() == 0 && point && !arrived) {
      pointAt(vehicle->gameObject(), *point);
    } else {
      stopGuiding();
    }
    co_await lh::waitSeconds(kStepSeconds);
  }
}

void JobPointGuide::pointAt(lh::GameObject& truck, lh::GameObject& point) {
  target_ = &point;
  if (lh::GameObject* arrow = lh::find(kArrow)) {
    componentOn<lh::LookAtTarget>(*arrow).target = &point;
    lh::GameObject* head = truck.find("Chassis/Head");
    // The arrow follows the truck's head if it has one, otherwise the truck itself.
    componentOn<lh::FollowTarget>(*arrow).target = head ? head : &truck;
    arrow->setActive(true);
  }
  lh::GameObject* line = gameObject().find("Line");
  if (!line) return;
  // A flat bar from the truck to the point, drawn only by the minimap's camera.
  const glm::vec3 from = truck.transform().position(), to = point.transform().position();
  glm::vec3 along = to - from;
  // Without the height, length and heading are measured on the ground and the bar stays level.
  along.y = 0;
  const float length = glm::length(along);
  // The bar is placed by its centre, halfway along and 2 above the truck's height. For a point 30
  // away in x and 40 in z, the centre is 15 and 20 away, the yaw about 37 degrees and the length
  // 50.
  line->transform().setPosition(from + 0.5f * along + glm::vec3(0, 2, 0));
  line->transform().setEulerAngles({0, glm::degrees(std::atan2(along.x, along.z)), 0});
  // The minimum of 1 keeps the bar from shrinking to nothing when the truck is right above or
  // below the point.
  line->transform().setLocalScale({4, 0.2f, std::max(length, 1.0f)});
  line->setActive(true);
}

void JobPointGuide::stopGuiding() {
  if (lh::GameObject* line = gameObject().find("Line")) line->setActive(false);
  if (!target_) return;
  // The arrow is handed back only while it still points at our job point: taking a job points it
  // at the trailer, and that stays.
  lh::GameObject* arrow = lh::find(kArrow);
  auto* look = arrow ? arrow->getComponent<lh::LookAtTarget>() : nullptr;
  if (look && look->target.get() == target_.get()) arrow->setActive(false);
  // Once cleared, later steps leave the arrow alone until pointAt aims it again.
  target_ = nullptr;
}

}  // namespace lh::jobs
