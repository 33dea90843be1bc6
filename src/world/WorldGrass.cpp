// Grass along the roads: clumps of low three-sided blades (two to a clump) on the verges and the
// first metres of the fields on both sides, merged per region into one mesh ("Map/<region>/Grass"),
// which the grass setting shows and hides. The ground under it is a mesh of its own ("Ground") and
// keeps its collider whatever the setting.
#include "world/WorldBuilding.h"

#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/core/ParallelFor.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace lh::world {

namespace detail {

namespace {

// Clumps every kSpacing metres of road on each side, from kNearest to kFarthest metres beyond
// the hard shoulder: about 8,000 triangles per kilometre of road, which keeps the busiest views
// within their 300k triangles (the world benchmark's city views add at most 60k).
constexpr float kSpacing = 6.0f;
constexpr int kClumpsPerSide = 4;
constexpr float kNearest = 2.5f;
constexpr float kFarthest = 26.0f;
constexpr int kBladesPerClump = 2;

lh::MeshData clump() {
  lh::MeshData blades;
  for (int i = 0; i < kBladesPerClump; ++i) {
    lh::MeshData blade =
        lh::buildCone({0.26f, 0.0f, 0.6f + 0.2f * float(i), 3, false, lh::Axis::Y});
    const float angle = glm::radians(180.0f * float(i) + 20.0f);
    const glm::vec3 offset(0.2f * std::cos(angle), 0.0f, 0.2f * std::sin(angle));
    appendTinted(blades, blade, placement(offset, 40.0f * float(i)), glm::vec4(1.0f));
  }
  lh::recomputeNormals(blades, lh::NormalMode::Flat);
  return blades;
}

}  // namespace

void addGrass(Build& build) {
  struct Clump {
    glm::vec3 place;
    float size, shade;
    bool grows = false;
  };
  // Where the clumps would stand, drawn in one sequence road after road...
  std::vector<Clump> clumps;
  std::mt19937 random(7331);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const World::Road& road : build.world.roads()) {
    for (const lh::SplineSample& s : build.world.spline(road).divideBySpacing(kSpacing)) {
      glm::vec3 direction = s.tangent;
      direction.y = 0.0f;
      if (glm::dot(direction, direction) < 1e-8f) continue;
      const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), direction));
      for (int i = 0; i < 2 * kClumpsPerSide; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float out = kCarriagewayEdge + kNearest + (kFarthest - kNearest) * unit(random);
        const float along = kSpacing * (unit(random) - 0.5f);
        const float size = 0.7f + 0.8f * unit(random), shade = unit(random);
        clumps.push_back(
            {s.position + right * (side * out) + glm::normalize(direction) * along, size, shade});
      }
    }
  }
  // ...then which of them grow, and on what ground, looked up side by side (the ground's
  // height is most of the cost)...
  lh::parallelForRanges(clumps.size(), 4096, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      glm::vec3& place = clumps[i].place;
      // Clear of every road: a clump beside one road may stand on another.
      if (nearCity(build, place, 420.0f) ||
          build.ground.distanceToRoad(place.x, place.z) < kNearest)
        continue;
      place.y = build.ground.height(place.x, place.z) - 0.05f;
      clumps[i].grows = true;
    }
  });
  // ...and planted in their regions in that order.
  const lh::MeshData shape = clump();
  for (const Clump& c : clumps) {
    if (!c.grows) continue;
    appendTinted(build.regions.at(c.place)[Part::Grass], shape,
                 placement(c.place, 360.0f * c.shade, glm::vec3(c.size)),
                 glm::mix(rgb(74, 112, 46), rgb(128, 144, 60), c.shade));
  }
}

}  // namespace detail

}  // namespace lh::world
