#pragma once
// Shared by the files of the world builder; not part of the game's API (include
// world/WorldBuilder.h instead).
#include "platform/content/MeshData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderTypes.h"
#include "world/World.h"
#include "world/WorldBuilder.h"
#include "world/WorldGround.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <map>
#include <string>
#include <utility>

namespace lh {
class Renderer;
}

namespace lh::world {

namespace detail {

// What a region's merged meshes hold; each becomes one child object with one material.
enum class Part {
  Ground,
  Roads,
  RoadSurface,
  Barriers,
  Lamps,      // street lamp poles and arms
  LampPosts,  // never drawn: the poles as boxes, the lamps' collider
  LampGlass,  // the lamp heads, glowing at night ("StreetLampGlass")
  LampPools,  // the light each lamp throws on the road at night ("StreetLampPool")
  Trees,
  Grass,
  Buildings,
  Windows,  // window glass and shop fronts, lit at night ("BuildingWindows")
  Structures,
  Count
};
constexpr std::size_t kPartCount = static_cast<std::size_t>(Part::Count);

struct RegionMeshes {
  std::array<lh::MeshData, kPartCount> parts;
  lh::MeshData& operator[](Part part) { return parts[static_cast<std::size_t>(part)]; }
};

// A city's yard is a slab whose top stands this far above the city's level (its road level plus
// kRoadLift): the surface the yard's trucks and trailers stand on.
constexpr float kYardTop = 0.01f;

// Countryside regions: squares of kRegionSize aligned on the world origin, named "Land" + a
// column letter + a row number ("LandA1" in the south-west corner).
constexpr float kRegionSize = 1024.0f;

class Regions {
 public:
  Regions(glm::vec2 minimum, glm::vec2 maximum);
  glm::ivec2 cellOf(const glm::vec3& place) const;
  std::string name(glm::ivec2 cell) const;
  RegionMeshes& at(glm::ivec2 cell) { return cells_[{cell.x, cell.y}]; }
  RegionMeshes& at(const glm::vec3& place) { return at(cellOf(place)); }
  glm::ivec2 first() const { return first_; }
  glm::ivec2 last() const { return last_; }

 private:
  glm::ivec2 first_, last_;
  std::map<std::pair<int, int>, RegionMeshes> cells_;
};

// Everything the builder's steps share.
struct Build {
  lh::Scene& scene;
  const World& world;
  const WorldGround& ground;
  const WorldBuildOptions& options;
  WorldBuildResult& result;
  Regions regions;
  std::map<std::string, RegionMeshes> cityMeshes;  // by city name
  lh::Renderer* renderer = nullptr;                // null: objects without meshes
  std::array<lh::MaterialHandle, kPartCount> materials{};
};

// ---- mesh helpers ----

// Appends `shape` moved by `transform`, every new vertex tinted `color`.
void appendTinted(lh::MeshData& target, const lh::MeshData& shape, const glm::mat4& transform,
                  const glm::vec4& color);
// A box of `size` standing on `base` (its bottom face centre), turned by yaw degrees.
void addBlock(lh::MeshData& target, const glm::vec3& base, const glm::vec3& size, float yaw,
              const glm::vec4& color);
glm::mat4 placement(const glm::vec3& position, float yaw, const glm::vec3& scale = glm::vec3(1.0f));
// Sets every vertex colour of a mesh.
void paint(lh::MeshData& mesh, const glm::vec4& color);
glm::vec4 rgb(int r, int g, int b);

// A street lamp: a pole of `height` metres with an arm reaching `reach` along its x axis (and
// another the other way when `bothSides`), each ending in a glass head over a pool of light.
struct StreetLamp {
  float height = 10.0f;
  float reach = 2.3f;
  bool bothSides = true;
};
void addStreetLamp(RegionMeshes& meshes, const glm::vec3& base, float yaw, const StreetLamp& lamp);

// ---- scene helpers ----

lh::GameObject& child(lh::GameObject& parent, const std::string& name);
lh::GameObject& topLevel(lh::Scene& scene, const std::string& name);
// A child object showing `mesh` with the material of `part`; with `collider` it also gets a
// static MeshCollider of `colliderMesh` (or of `mesh` when that is null), whose triangles are
// moved into the collider.
lh::GameObject& meshObject(Build& build, lh::GameObject& parent, const std::string& name, int layer,
                           Part part, lh::MeshData mesh, bool collider,
                           lh::MeshData* colliderMesh = nullptr);
// Turns a region's merged meshes into its child objects.
void emitRegion(Build& build, lh::GameObject& region, RegionMeshes& meshes);
// A trigger box at a zone's place, carrying a WorldZone of `kind`.
lh::GameObject& zoneObject(lh::GameObject& parent, const std::string& name, const World::Zone& zone,
                           float level, const std::string& kind);

// Whether the place stands within `distance` metres (in the ground plane) of a city's centre.
bool nearCity(const Build& build, const glm::vec3& place, float distance);

// ---- the steps ----

void addTerrain(Build& build);
void addRoads(Build& build);
void addJunctions(Build& build);
void addStations(Build& build);
void addTunnels(Build& build);
void addTrees(Build& build);
void addGrass(Build& build);
void addCities(Build& build);
void addAreas(Build& build);
void addMenuMap(Build& build);
void addNavigationTemplate(Build& build);

}  // namespace detail

}  // namespace lh::world
