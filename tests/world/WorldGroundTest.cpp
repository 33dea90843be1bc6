// The road level of the real world as a truck meets it: it rises and falls as a motorway does,
// without a step anywhere along a road, even where the plateaus of two cities overlap; every
// road meets its junction's disc at the disc's level, and every city stands level.
#include "support/Europe.h"
#include "world/WorldGround.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace lh::world {
namespace {

float levelAt(const WorldGround& ground, const glm::vec3& p) { return ground.roadLevel(p.x, p.z); }

float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST(WorldGround, EveryRoadRisesAndFallsAsAMotorwayWithoutAStep) {
  const World& world = europe();
  const WorldGround ground(world);
  // As steep as the world's hills were before the cities' plateaus met without a step (the level
  // once stepped by 9 m within 3 m between Berlin and Leipzig), a grade a loaded truck climbs.
  constexpr float kSteepest = 0.11f;
  for (const World::Road& road : world.roads()) {
    const auto samples = world.spline(road).divideBySpacing(1.0f);
    for (std::size_t i = 1; i < samples.size(); ++i) {
      const glm::vec3 a = samples[i - 1].position, b = samples[i].position;
      const float rise = std::abs(levelAt(ground, b) - levelAt(ground, a));
      ASSERT_LE(rise, kSteepest * flatDistance(a, b) + 1e-3f)
          << road.id << " at " << samples[i].distance << " m (" << b.x << ", " << b.z << ")";
    }
  }
}

TEST(WorldGround, EveryRoadMeetsItsJunctionDiscAtTheDiscsLevel) {
  const World& world = europe();
  const WorldGround ground(world);
  for (const World::Road& road : world.roads()) {
    const lh::Spline& curve = world.spline(road);
    const lh::RoadEdge& edge = world.graph().edge(road.edge);
    for (const auto& [node, fromStart] : {std::pair{edge.from, true}, std::pair{edge.to, false}}) {
      const glm::vec3 centre = world.graph().node(node).position;
      // Over the disc and a few metres beyond, where the disc's edge would stand as a kerb.
      for (float along = 0.0f; along <= kJunctionDisc + 8.0f; along += 2.0f) {
        const glm::vec3 p =
            curve.positionAt(curve.relativeAtDistance(fromStart ? along : curve.length() - along));
        EXPECT_NEAR(levelAt(ground, p), levelAt(ground, centre), 0.02f)
            << road.id << " at " << along << " m from " << world.graph().node(node).name;
      }
    }
  }
}

TEST(WorldGround, EveryCityStandsLevelUnderItsYardAndBlocks) {
  const World& world = europe();
  const WorldGround ground(world);
  for (const World::City& city : world.cities()) {
    const float hub = levelAt(ground, city.position);
    const glm::quat turn = glm::angleAxis(glm::radians(city.heading), glm::vec3(0, 1, 0));
    float worst = 0.0f;
    // The blocks' grid in the city's own frame, as the builder lays it.
    for (float z = -140.0f; z <= 420.0f; z += 20.0f) {
      for (float x = -300.0f; x <= 300.0f; x += 20.0f) {
        if (glm::length(glm::vec2(x, z - 100.0f)) > 400.0f ||
            glm::length(glm::vec2(x, z)) > kCityStreets)
          continue;
        const glm::vec3 p = city.position + turn * glm::vec3(x, 0, z);
        worst = std::max(worst, std::abs(levelAt(ground, p) - hub));
      }
    }
    // Well within the half metre the blocks reach into the ground.
    EXPECT_LT(worst, 0.2f) << city.name;
  }
}

}  // namespace
}  // namespace lh::world
