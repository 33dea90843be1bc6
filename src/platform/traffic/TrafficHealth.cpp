/*
 * Audits running traffic and adds up what it finds: cars off their lanes, off the ground,
 * overlapping or knocked. The tests of single cars can be spread over several calls by slices,
 * while the pass over the whole list runs with slice 0. Most totals grow with every check, so a
 * car that stays off the road counts again each time; a knocked car counts once.
 */
#include "platform/traffic/TrafficHealth.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/TrafficCar.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace lh {
namespace {

// A vehicle's outline on the ground: a centre, unit axes and half sizes.
struct Outline {
  // overlap() relies on both axes being of unit length and at right angles to each other.
  glm::vec2 centre, forward, right;
  float halfLength, halfWidth;
};

glm::vec2 flat(const glm::vec3& v) { return {v.x, v.z}; }

Outline outlineOf(const Transform& t, float frontZ, float rearZ, float width) {
  glm::vec2 forward = flat(t.forward());
  // A vehicle pointing straight up or down has no heading on the ground, and normalizing a vector
  // of zero length would spread NaN through the test; any fixed axis will do then.
  forward = glm::length(forward) > 1e-5f ? glm::normalize(forward) : glm::vec2(0, 1);
  const glm::vec2 centre = flat(t.transformPoint({0.0f, 0.0f, 0.5f * (frontZ + rearZ)}));
  return {centre, forward, {forward.y, -forward.x}, 0.5f * (frontZ - rearZ), 0.5f * width};
}

// Separating axes of two rectangles; a small allowance keeps touching paint from counting.
bool overlap(const Outline& a, const Outline& b) {
  constexpr float kAllowance = 0.05f;
  const glm::vec2 d = b.centre - a.centre;
  for (const glm::vec2 axis : {a.forward, a.right, b.forward, b.right}) {
    // Half the length of the rectangle's shadow on the axis. Two parallel cars 1.8 m wide add up
    // to 1.8 m across, so they count as apart once their centres are more than 1.75 m from each
    // other.
    const float ra = a.halfLength * std::abs(glm::dot(a.forward, axis)) +
                     a.halfWidth * std::abs(glm::dot(a.right, axis));
    const float rb = b.halfLength * std::abs(glm::dot(b.forward, axis)) +
                     b.halfWidth * std::abs(glm::dot(b.right, axis));
    if (std::abs(glm::dot(d, axis)) > ra + rb - kAllowance) return false;
  }
  return true;
}

std::vector<Outline> outlinesOf(const TrafficCar& car) {
  std::vector<Outline> list{
      outlineOf(car.transform(), 0.5f * car.length, -0.5f * car.length, car.width)};
  if (car.hasTrailer()) {
    if (const GameObject* trailer = car.gameObject().find("Trailer")) {
      // Uses the trailer's own transform, so a lorry bent in a turn is judged as it stands. The 1
      // m ahead of the king pin and the width of 2.5 m repeat semiTrailer()'s figures and must
      // follow them.
      list.push_back(outlineOf(trailer->transform(), 1.0f, -car.trailerLength, 2.5f));
    }
  }
  return list;
}

bool standsOnRoad(const TrafficCar& car, const LaneNetwork& network) {
  // Tests the car's origin alone, not its corners or its trailer.
  return !network.placesNear(car.transform().position(), 0.5f * network.laneWidth()).empty();
}

// The road must be under the wheels: of the static surfaces a vertical ray meets above and below
// the car, one lies within half a metre of where it stands. Sunk below the ground or floating,
// none does. Where no surface is met at all the world is not loaded there (a far region the
// player cannot see), and nothing can be said.
enum class Ground { OnIt, OffIt, Unknown };

Ground groundUnder(const TrafficCar& car, const PhysicsWorld& physics) {
  const glm::vec3 at = car.transform().position();
  constexpr float kReach = 30.0f, kTolerance = 0.5f;
  Ground found = Ground::Unknown;
  for (const RayHit& hit :
       physics.rayCastAll(at + glm::vec3(0, kReach, 0), {0, -1, 0}, 2 * kReach)) {
    if (!hit.body.isNull()) continue;
    if (std::abs(hit.point.y - at.y) <= kTolerance) return Ground::OnIt;
    // Not final: this may be a bridge above the car, and a later hit can still be the road it
    // stands on.
    found = Ground::OffIt;
  }
  return found;
}

}  // namespace

void TrafficHealth::check(const LaneNetwork& network, const std::vector<TrafficCar*>& cars,
                          const PhysicsWorld* physics) {
  checkSlice(network, cars, physics, 0, 1);
}

void TrafficHealth::checkSlice(const LaneNetwork& network, const std::vector<TrafficCar*>& cars,
                               const PhysicsWorld* physics, int slice, int slices) {
  // With 10 cars and 4 slices, slice 1 visits cars 1, 5 and 9. `slices` must be at least 1, as a
  // step of zero would not end, and `slice` runs from 0 to slices - 1.
  for (std::size_t i = std::size_t(slice); i < cars.size(); i += std::size_t(slices)) {
    const TrafficCar& car = *cars[i];
    // A crashed car slides wherever the physics takes it, so its place says nothing about the
    // driving.
    if (car.crashed()) continue;
    // Without a physics world only the ground test is left out.
    if (physics) {
      const Ground ground = groundUnder(car, *physics);
      if (ground == Ground::OffIt) ++underGround;
      if (ground == Ground::Unknown) ++groundUnknown;
    }
    if (!standsOnRoad(car, network)) ++offRoad;
  }
  if (slice == 0) countPass(cars);
}

void TrafficHealth::countPass(const std::vector<TrafficCar*>& cars) {
  ++checks;
  mostCars = std::max(mostCars, static_cast<int>(cars.size()));
  // Drops cars that no longer exist, so the list does not grow for as long as the traffic runs.
  counted_.erase(std::remove_if(counted_.begin(), counted_.end(),
                                [](const Ref<GameObject>& car) { return !car; }),
                 counted_.end());
  for (TrafficCar* car : cars) {
    if (!car->crashed()) continue;
    const bool seen = std::any_of(counted_.begin(), counted_.end(), [&](const Ref<GameObject>& c) {
      return c.get() == &car->gameObject();
    });
    if (!seen) {
      counted_.push_back(Ref<GameObject>(&car->gameObject()));
      ++knocked;
    }
  }
  std::vector<std::vector<Outline>> outlines;
  for (const TrafficCar* car : cars) {
    // Crashed cars are left out, as they may well lie against others.
    if (!car->crashed()) outlines.push_back(outlinesOf(*car));
  }
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    // Starting at i + 1 takes each pair once and never tests a lorry against its own trailer. A
    // pair adds one overlap per pass, however many of their outlines touch.
    for (std::size_t j = i + 1; j < outlines.size(); ++j) {
      const bool touching =
          std::any_of(outlines[i].begin(), outlines[i].end(), [&](const Outline& a) {
            return std::any_of(outlines[j].begin(), outlines[j].end(),
                               [&](const Outline& b) { return overlap(a, b); });
          });
      if (touching) ++overlaps;
    }
  }
}

std::string TrafficHealth::describe() const {
  // "Under ground" also takes in floating cars, as groundUnder() does not tell the two apart.
  return "Traffic: " + std::to_string(mostCars) + " cars at most, " + std::to_string(overlaps) +
         " overlaps, " + std::to_string(offRoad) + " off road, " + std::to_string(underGround) +
         " under ground (" + std::to_string(groundUnknown) + " where no ground is loaded), " +
         std::to_string(knocked) + " knocked (" + std::to_string(checks) + " checks)";
}

}  // namespace lh
