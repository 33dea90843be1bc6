#pragma once
// Where road assistance takes a rig: the nearest point of the current route, facing along the
// way the route is driven there, or the nearest city's spawn group. Every place is made safe
// before the rig arrives: the ground there is loaded and the traffic cleared.
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lh {
class GameObject;
class Scene;
}  // namespace lh

namespace lh::jobs {

struct RescuePlace {
  glm::vec3 position{0};  // of the truck's origin
  glm::quat rotation{1, 0, 0, 0};
};

// The control point of the route's pieces nearest to `from` (the strictly nearest: the first of
// equals), with the route's orientation there baked into it, turned round on a piece that is
// driven against its point order; the truck stands on the road below it. Nothing without a
// point.
std::optional<RescuePlace> nearestRoutePlace(lh::GameObject& route, glm::vec3 from);

// The spawn group ("Areas/SpawnPoints/<city>") whose "TrailerSpawn" is nearest to `from`.
lh::GameObject* nearestSpawnGroup(const lh::Scene& scene, glm::vec3 from);
// Its name, or "" without spawn groups.
std::string nearestCityName(const lh::Scene& scene, glm::vec3 from);

// Shows the map regions around `place`: their ground joins the physics at the next step, before
// a rig put there can fall.
void loadGroundAround(lh::Scene& scene, glm::vec3 place);
// Takes the traffic cars within `radius` of `place` off the road.
void clearTraffic(glm::vec3 place, float radius);

}  // namespace lh::jobs
