#include "world/WorldBuildings.h"

#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace lh::world::detail {

namespace {

constexpr float kGroundFloor = 4.2f;  // shop fronts are taller than the storeys above
constexpr float kStorey = 3.2f;
constexpr float kBay = 4.8f;  // window bays between pilasters (two windows each)

const std::array<glm::vec4, 12> kFacades = {
    rgb(222, 208, 182), rgb(200, 188, 170), rgb(236, 228, 212), rgb(160, 84, 64),
    rgb(178, 104, 78),  rgb(196, 200, 204), rgb(150, 158, 166), rgb(230, 206, 150),
    rgb(196, 170, 196), rgb(168, 190, 170), rgb(120, 132, 148), rgb(216, 160, 120)};
const std::array<glm::vec4, 6> kShopSigns = {rgb(200, 40, 36),  rgb(30, 110, 180), rgb(40, 140, 70),
                                             rgb(230, 170, 30), rgb(120, 60, 140), rgb(40, 40, 44)};
const glm::vec4 kShopGlass = rgb(46, 58, 70);
const glm::vec4 kRoof = rgb(88, 86, 84);
const glm::vec4 kTiles = rgb(150, 70, 52);

// Window glass: most rows dark, some warmer (their rooms are lit at night, when the material
// "BuildingWindows" glows in this tint).
glm::vec4 windowTint(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float lit = unit(random);
  if (lit < 0.45f) return glm::mix(rgb(150, 128, 84), rgb(176, 150, 96), unit(random));
  return glm::mix(rgb(22, 28, 36), rgb(38, 46, 58), unit(random));
}

// A box in the building's frame: `centre` of its bottom face, turned with the building.
struct Frame {
  glm::mat4 place;
  float yaw;
  void block(lh::MeshData& mesh, glm::vec3 at, glm::vec3 size, const glm::vec4& color) const {
    static const lh::MeshData unit = lh::buildBox({});
    const glm::mat4 local =
        glm::scale(glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 0.5f * size.y, 0)), size);
    appendTinted(mesh, unit, place * local, color);
  }
};

// One rectangular mass of the building: walls from `bottom` up `storeys` above its ground floor.
struct Mass {
  glm::vec2 centre;  // in the building's frame
  glm::vec2 size;
  int storeys;
  bool onStreet;  // has the shop front
};

float massHeight(const Mass& mass) { return kGroundFloor + kStorey * float(mass.storeys); }

void addWindows(RegionMeshes& meshes, const Frame& f, const Mass& m, const glm::vec4& facade,
                std::mt19937& random) {
  const glm::vec3 c(m.centre.x, 0, m.centre.y);
  for (int storey = 0; storey < m.storeys; ++storey) {
    const float y = kGroundFloor + kStorey * float(storey) + 0.8f;
    f.block(meshes[Part::Windows], c + glm::vec3(0, y, 0), {m.size.x + 0.1f, 1.6f, m.size.y + 0.1f},
            windowTint(random));
  }
  // Pilasters split the rows into windows; each box stands proud of two opposite facades.
  const float top = massHeight(m) - kGroundFloor;
  const int acrossX = std::max(1, int(m.size.x / kBay));
  const int acrossZ = std::max(1, int(m.size.y / kBay));
  // Between the corners only: a pilaster box at an end would cover that whole side.
  for (int i = 1; i < acrossX; ++i) {
    const float x = -0.5f * m.size.x + m.size.x * float(i) / float(acrossX);
    f.block(meshes[Part::Buildings], c + glm::vec3(x, kGroundFloor, 0),
            {0.6f, top, m.size.y + 0.3f}, facade);
  }
  for (int i = 1; i < acrossZ; ++i) {
    const float z = -0.5f * m.size.y + m.size.y * float(i) / float(acrossZ);
    f.block(meshes[Part::Buildings], c + glm::vec3(0, kGroundFloor, z),
            {m.size.x + 0.3f, top, 0.6f}, facade);
  }
  for (const float x : {-0.5f, 0.5f}) {
    for (const float z : {-0.5f, 0.5f}) {
      f.block(meshes[Part::Buildings], c + glm::vec3(x * m.size.x, kGroundFloor, z * m.size.y),
              {0.9f, top, 0.9f}, facade);
    }
  }
}

void addShopFront(RegionMeshes& meshes, const Frame& f, const Mass& m, std::mt19937& random) {
  const glm::vec3 c(m.centre.x, 0, m.centre.y);
  f.block(meshes[Part::Windows], c + glm::vec3(0, 0.5f, 0),
          {m.size.x + 0.15f, 2.8f, m.size.y + 0.15f}, kShopGlass);
  std::uniform_int_distribution<std::size_t> sign(0, kShopSigns.size() - 1);
  f.block(meshes[Part::Buildings], c + glm::vec3(0, 3.35f, 0),
          {m.size.x + 0.5f, 0.7f, m.size.y + 0.5f}, kShopSigns[sign(random)]);
}

void addFlatRoof(RegionMeshes& meshes, const Frame& f, const Mass& m, const glm::vec4& facade,
                 std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float top = massHeight(m);
  const glm::vec3 c(m.centre.x, 0, m.centre.y);
  f.block(meshes[Part::Buildings], c + glm::vec3(0, top, 0),
          {m.size.x + 0.4f, 0.8f, m.size.y + 0.4f}, facade * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f));
  f.block(meshes[Part::Buildings], c + glm::vec3(0, top, 0),
          {m.size.x - 1.0f, 0.9f, m.size.y - 1.0f}, kRoof);
  // Plant room or stair housing, off centre.
  const glm::vec3 plant(0.25f * m.size.x * (unit(random) - 0.5f), top + 0.9f,
                        0.25f * m.size.y * (unit(random) - 0.5f));
  f.block(meshes[Part::Buildings], c + plant,
          {2.5f + 3.0f * unit(random), 2.0f + 1.5f * unit(random), 2.5f + 2.0f * unit(random)},
          rgb(150, 150, 146));
}

void addHippedRoof(RegionMeshes& meshes, const Frame& f, const Mass& m) {
  // A four-sided cone turned by 45 degrees and stretched to the walls is a hipped roof.
  static const lh::MeshData pyramid = [] {
    lh::MeshData cone = lh::buildCone({0.7071f, 0.0f, 1.0f, 4, true, lh::Axis::Y});
    lh::recomputeNormals(cone, lh::NormalMode::Flat);
    return cone;
  }();
  const float top = massHeight(m);
  const float rise = 0.35f * std::min(m.size.x, m.size.y);
  glm::mat4 local = glm::translate(glm::mat4(1.0f), {m.centre.x, top + 0.5f * rise, m.centre.y});
  local = glm::scale(local, {m.size.x + 0.8f, rise, m.size.y + 0.8f});
  local = glm::rotate(local, glm::radians(45.0f), glm::vec3(0, 1, 0));
  appendTinted(meshes[Part::Buildings], pyramid, f.place * local, kTiles);
}

// The masses of one building: a plain block, a block with a wing behind, or a tower set back on
// a two-storey podium.
std::vector<Mass> massing(glm::vec2 footprint, int floors, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const int storeys = std::max(1, floors - 1);
  const float shape = unit(random);
  if (floors >= 8 && shape < 0.5f) {
    return {{{0, 0}, footprint, 1, true},
            {{0, 0.08f * footprint.y}, footprint * glm::vec2(0.62f, 0.6f), storeys, false}};
  }
  if (shape < 0.8f && footprint.x > 20.0f) {
    const glm::vec2 front(footprint.x, 0.55f * footprint.y);
    const glm::vec2 wing(0.4f * footprint.x, footprint.y);
    const int wingStoreys = std::max(1, storeys - 1 - int(3.0f * unit(random)));
    return {{{0, -0.5f * (footprint.y - front.y)}, front, storeys, true},
            {{0.5f * (footprint.x - wing.x), 0}, wing, wingStoreys, false}};
  }
  return {{{0, 0}, footprint, storeys, true}};
}

}  // namespace

void addCityBuilding(RegionMeshes& meshes, const glm::vec3& base, float yaw, glm::vec2 footprint,
                     int floors, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> pick(0, kFacades.size() - 1);
  const glm::vec4 facade = kFacades[pick(random)];
  const Frame frame{placement(base, yaw), yaw};
  for (const Mass& mass : massing(footprint, floors, random)) {
    const glm::vec3 c(mass.centre.x, -0.5f, mass.centre.y);
    frame.block(meshes[Part::Buildings], c, {mass.size.x, massHeight(mass) + 0.5f, mass.size.y},
                facade);
    if (mass.onStreet) addShopFront(meshes, frame, mass, random);
    addWindows(meshes, frame, mass, facade, random);
    if (floors <= 3) {
      addHippedRoof(meshes, frame, mass);
    } else {
      addFlatRoof(meshes, frame, mass, facade, random);
    }
  }
}

}  // namespace lh::world::detail
