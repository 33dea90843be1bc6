#include "jobs/RescuePlaces.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Angles.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/splines/SplineComponents.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "world/NavigationPath.h"
#include "world/NavigationPieces.h"
#include "world/WorldBuilder.h"
#include "world/WorldGround.h"
#include "world/WorldLayers.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace lh::jobs {

namespace {

constexpr float kFarAway = 1500000;  // the starting best distance: farther than any place
// A rescued truck stands where the city spawn points stand: this far above the road surface,
// so that it settles on its wheels instead of starting inside the road.
constexpr float kStandAbove = world::kRoadLift + 0.5f;

// The road surface under a route point: what a ray down finds on the road or the ground, else
// the level the route was laid at (its points float a fixed lift above the road).
float roadLevelBelow(glm::vec3 point) {
  const float byRoute = point.y - world::kRouteLift - world::kRoadLift;
  lh::PhysicsSystem* physics = lh::PhysicsSystem::current();
  if (!physics) return byRoute;
  const uint32_t ground = (1u << world::layers::Road) | (1u << world::layers::Terrain);
  lh::RayHit hit;
  if (!physics->rayCast(point + glm::vec3(0, 4, 0), {0, -1, 0}, 12, &hit, ground)) return byRoute;
  return hit.point.y;
}

}  // namespace

std::optional<RescuePlace> nearestRoutePlace(lh::GameObject& route, glm::vec3 from) {
  float best = kFarAway;
  lh::GameObject* bestPoint = nullptr;
  lh::SplinePath* bestPiece = nullptr;
  bool reversed = false;
  for (const auto& piece : route.children()) {
    auto* path = piece->getComponent<lh::SplinePath>();
    if (!path) continue;
    for (lh::GameObject* point : path->controlPoints()) {
      const float d = glm::distance(from, point->transform().position());
      if (d >= best) continue;
      best = d;
      bestPoint = point;
      bestPiece = path;
      reversed = world::drivenAgainstItsPoints(*piece);
    }
  }
  if (!bestPoint) return std::nullopt;
  bestPiece->bakeRotation(*bestPoint);
  RescuePlace place;
  place.position = bestPoint->transform().position();
  place.position.y = roadLevelBelow(place.position) + kStandAbove;
  // Upright, heading along the route: the truck settles onto the slope on its own springs, and
  // the trailer is hitched in line at the same heading.
  const float yaw = lh::math::toEuler(bestPoint->transform().rotation()).y;
  place.rotation = lh::math::fromEuler(0, reversed ? yaw + 180 : yaw, 0);
  return place;
}

lh::GameObject* nearestSpawnGroup(const lh::Scene& scene, glm::vec3 from) {
  lh::GameObject* groups = scene.find("Areas/SpawnPoints");
  if (!groups) return nullptr;
  float best = kFarAway;
  lh::GameObject* nearest = nullptr;
  for (const auto& group : groups->children()) {
    const lh::GameObject* trailerSpawn = group->find("TrailerSpawn");
    if (!trailerSpawn || !group->find("TruckSpawn")) continue;
    const float d = glm::distance(from, trailerSpawn->transform().position());
    if (d < best) {
      best = d;
      nearest = group.get();
    }
  }
  return nearest;
}

std::string nearestCityName(const lh::Scene& scene, glm::vec3 from) {
  const lh::GameObject* group = nearestSpawnGroup(scene, from);
  return group ? group->name() : std::string();
}

void loadGroundAround(lh::Scene& scene, glm::vec3 place) { world::showRegionsAround(scene, place); }

void clearTraffic(glm::vec3 place, float radius) {
  lh::TrafficSystem* traffic = lh::TrafficSystem::current();
  if (!traffic) return;
  for (lh::TrafficCar* car : traffic->cars()) {
    if (glm::distance(car->transform().position(), place) < radius) traffic->despawn(*car);
  }
}

}  // namespace lh::jobs
