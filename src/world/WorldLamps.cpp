// Street lamps of the world builder: the pole and arms, the glass heads that glow at night, the
// pool of light each head throws on the ground below it, and the pole as a box for the
// collider, each merged into its own part of a region's meshes.
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "world/WorldBuilding.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace lh::world {

namespace detail {
namespace {

const glm::vec4 kLampGrey = rgb(120, 124, 128);
const glm::vec4 kLampGlass = rgb(250, 238, 200);
constexpr int kPoolSegments = 12;

// A soft disc on the ground: opaque in the middle, fading to nothing at its rim, so pools of
// neighbouring lamps and the dark road between them blend without a hard edge.
void addPool(lh::MeshData& pools, const glm::vec3& centre, float radius) {
  const auto first = static_cast<std::uint32_t>(pools.positions.size());
  auto vertex = [&](const glm::vec3& at, float alpha) {
    pools.positions.push_back(at);
    pools.normals.push_back({0, 1, 0});
    pools.uvs.push_back({0, 0});
    pools.colors.push_back({1, 1, 1, alpha});
  };
  vertex(centre, 1.0f);
  for (int i = 0; i < kPoolSegments; ++i) {
    const float angle = glm::two_pi<float>() * float(i) / float(kPoolSegments);
    vertex(centre + radius * glm::vec3(std::sin(angle), 0, std::cos(angle)), 0.0f);
  }
  // Clockwise seen from above (the front side in the game's left-handed space).
  for (std::uint32_t i = 0; i < kPoolSegments; ++i) {
    const std::uint32_t next = (i + 1) % kPoolSegments;
    pools.indices.insert(pools.indices.end(), {first, first + 1 + i, first + 1 + next});
  }
}

}  // namespace

void addStreetLamp(RegionMeshes& meshes, const glm::vec3& base, float yaw, const StreetLamp& lamp) {
  const glm::mat4 place = placement(base, yaw);
  const glm::vec3 across = glm::vec3(place * glm::vec4(1, 0, 0, 0));
  appendTinted(meshes[Part::Lamps], lh::buildCylinder({0.13f, lamp.height, 6, false, lh::Axis::Y}),
               place * placement({0, 0.5f * lamp.height, 0}, 0), kLampGrey);
  addBlock(meshes[Part::LampPosts], base, {0.3f, lamp.height, 0.3f}, yaw, kLampGrey);
  for (const float side : {1.0f, -1.0f}) {
    if (side < 0.0f && !lamp.bothSides) break;
    const glm::vec3 head = base + across * (side * lamp.reach);
    addBlock(meshes[Part::Lamps],
             base + across * (side * 0.5f * lamp.reach) + glm::vec3(0, lamp.height - 0.2f, 0),
             {lamp.reach, 0.12f, 0.14f}, yaw, kLampGrey);
    addBlock(meshes[Part::LampGlass], head + glm::vec3(0, lamp.height - 0.45f, 0),
             {0.7f, 0.25f, 0.35f}, yaw, kLampGlass);
    addPool(meshes[Part::LampPools], head + glm::vec3(0, 0.04f, 0), 0.85f * lamp.height);
  }
}

}  // namespace detail

}  // namespace lh::world
