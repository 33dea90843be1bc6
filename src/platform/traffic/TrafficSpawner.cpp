#include "platform/traffic/TrafficSpawner.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficNavigation.h"
#include "platform/traffic/TrafficSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

constexpr float kCandidateSpacing = 20.0f;
constexpr int kTriesPerCar = 16;
// Seen a little beyond the picture's edge too: a car should not pop up in the corner of an eye.
constexpr float kSightMargin = 12.0f;  // degrees

float groundDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

bool TrafficSpawner::inSight(const glm::vec3& place) const {
  GameObject* holder = Engine::instance().scene().findWithTag("MainCamera");
  const Camera* camera = holder ? holder->getComponent<Camera>() : nullptr;
  if (!camera) return false;
  const glm::vec3 towards = place - holder->transform().position();
  const float distance = glm::length(towards);
  if (distance > hiddenBeyond) return false;
  if (distance < 1.0f) return true;
  const float aspect =
      Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 16.0f / 9.0f;
  const float halfVertical = glm::radians(0.5f * camera->fieldOfView);
  const float halfWide = std::atan(std::tan(halfVertical) * aspect) + glm::radians(kSightMargin);
  return glm::dot(towards / distance, holder->transform().forward()) > std::cos(halfWide);
}

std::size_t TrafficSpawner::pickKind(TrafficSystem& system) const {
  const std::vector<TrafficKind>& kinds = system.kinds();
  float total = 0.0f;
  for (const TrafficKind& kind : kinds) total += kind.share;
  float pick = system.random().range(0.0f, total);
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (pick < kinds[i].share) return i;
    pick -= kinds[i].share;
  }
  return kinds.empty() ? 0 : kinds.size() - 1;
}

bool TrafficSpawner::trySpawn(TrafficSystem& system, bool hiddenOnly) {
  const LaneNetwork& network = system.network();
  const std::vector<LanePlace> places =
      network.placesBetween(transform().position(), minimumDistance, radius, kCandidateSpacing);
  if (places.empty()) return false;
  RandomGenerator& random = system.random();
  for (int attempt = 0; attempt < kTriesPerCar; ++attempt) {
    const LanePlace& place =
        places[static_cast<std::size_t>(random.range(0, static_cast<int>(places.size())))];
    const TrafficLane& lane = network.lane(place.lane);
    // Never on a junction: whoever is let across one must have asked for it first.
    if (lane.connector() || place.distance > lane.length() - 30.0f) continue;
    // Both ends of whatever comes (a lorry is 17 m long) must be out of sight.
    const auto at = [&](float d) {
      return lane.path.positionAt(lane.path.relativeAtDistance(std::max(d, 0.0f)));
    };
    if (hiddenOnly && (inSight(at(place.distance)) || inSight(at(place.distance - 20.0f)))) {
      continue;
    }
    // Room behind for the car and whoever comes, and a leader far enough to brake for.
    if (system.laneTraffic().occupied(place.lane, place.distance - spacing - 20.0f, place.distance,
                                      0.0f)) {
      continue;
    }
    TrafficNavigation probe;
    probe.place(network, place.lane, place.distance, random);
    // Slow enough to stop short of the junction ahead, should it have to wait there.
    const float toEnd = std::max(0.0f, lane.length() - place.distance - 10.0f);
    float speed = std::min(network.advisedSpeed(place.lane, place.distance, 60.0f) * 0.9f,
                           std::sqrt(2.0f * 2.0f * toEnd));
    if (const auto leader = system.laneTraffic().leaderOf(network, probe, nullptr, 200.0f)) {
      if (leader->gap < spacing) continue;
      speed = std::min(speed, leader->speed + std::sqrt(2.0f * 2.0f * (leader->gap - spacing)));
    }
    const auto paints = static_cast<int>(trafficPaints().size());
    const std::size_t paint = static_cast<std::size_t>(random.range(0, paints));
    if (system.spawn(pickKind(system), paint, place.lane, place.distance, speed)) return true;
  }
  return false;
}

void TrafficSpawner::maintain(TrafficSystem& system, int newCars) {
  const glm::vec3 centre = transform().position();
  int count = 0;
  for (TrafficCar* car : system.cars()) {
    if (groundDistance(car->transform().position(), centre) > despawnRadius) {
      system.despawn(*car);
    } else {
      ++count;
    }
  }
  // At the start (or after a jump) the road must fill at once, seen or not; after that new cars
  // come only where the camera does not look.
  const bool hiddenOnly = count >= carCount / 2;
  for (int made = 0; made < newCars && count < carCount; ++made) {
    if (!trySpawn(system, hiddenOnly)) break;
    ++count;
  }
}

}  // namespace lh
