#pragma once
// Expands the world description into a scene: the map regions with their ground, roads,
// barriers, lamps, trees and buildings under "Map"; the trigger zones and spawn points under
// "Areas"; the menu map under "Assets/MenuNavigation"; and the arrow template of the scene
// object "Navigation". Zone objects carry their colliders and a WorldZone with their data; the
// game components that give them meaning (built on the world) are added by their registered
// names when they are registered: SetCity on a city, OpenJobList on a job point,
// TunnelEnterExit on a tunnel, RepairAndGas on a station; LoadMap is the world's own.
//
//   Map/<region>/Ground, Grass ... ("Land" + column letter + row number, ground on layer 10;
//   the roadside grass, which the grass setting hides, is a mesh of its own)
//   Map/Cities/<city>/<city>Repair/Jobs
//   Map/FarPlane
//   Areas/Cities/<city>, Areas/DeliverAreas/<city>/ParkPoint,
//   Areas/SpawnPoints/<city>/TrailerSpawn and /TruckSpawn, Areas/StartPoint (tag "SpawnPoint"),
//   Areas/MapLoad/<region>Load and <city>Load, Areas/Tunnels/<tunnel>, Areas/Stations/<station>
//   Assets/MenuNavigation/... (see MenuMap.h), Navigation/Generator
//
// Static geometry is merged per region and kind (one mesh, one material each) so a view costs a
// handful of draw calls per region.
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderTypes.h"
#include "world/World.h"
#include "world/WorldGround.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lh {
class ComponentRegistry;
}

namespace lh::world {

struct WorldBuildOptions {
  // The city a first drive starts from: the object tagged "SpawnPoint" stands in the slow lane
  // of the road out of its hub that its yard's street leads onto.
  std::string startCity = "Berlin";
  // Trees tried per square kilometre of countryside (most land in forests).
  int treesPerSquareKm = 900;
};

struct WorldBuildResult {
  lh::GameObject* map = nullptr;
  lh::GameObject* areas = nullptr;
  lh::GameObject* menuNavigation = nullptr;
  lh::GameObject* navigation = nullptr;
  std::vector<lh::GameObject*> regions;  // every region object, city regions included
  std::size_t meshes = 0;                // mesh renderers made
  std::int64_t triangles = 0;            // in those meshes
  // The materials that light up at night (null handles without a renderer).
  struct NightMaterials {
    lh::MaterialHandle lampGlass, lampPools, windows;
  } night;
};

// Builds the whole world into `scene`, finding or making the top-level objects "Map", "Areas",
// "Assets" and "Navigation". Meshes are made in the current RenderSystem's renderer; without
// one the objects, zones and colliders are made all the same (headless tests and tools).
WorldBuildResult buildWorld(lh::Scene& scene, const World& world,
                            const WorldBuildOptions& options = {});
// The same on the ground already made for `world`.
WorldBuildResult buildWorld(lh::Scene& scene, const World& world, const WorldGround& ground,
                            const WorldBuildOptions& options = {});

// Shows exactly the regions whose load zone ("Areas/MapLoad/<region>Load") holds `place` and
// hides the others: what the map-region zones do as the truck drives, for tools and benchmarks
// that place a camera without a truck. Returns the regions shown.
std::vector<lh::GameObject*> showRegionsAround(lh::Scene& scene, const glm::vec3& place);

// Zone data the game components of the zones read when they arrive: a city's destination
// table, a station's service and price.
class WorldZone : public lh::Component {
 public:
  std::string kind;  // "City", "DeliverArea", "Load", "Tunnel", "Station", "JobPoint"
  std::vector<World::Destination> jobs;  // City: every other city with its km
  std::string Type;                      // Station: "Repair" or "Gas"
  float price = 1.0f;                    // Station: price factor
  std::string region;                    // Load: the region the zone switches
};

// On the scene object "World": builds the world when the scene wakes. It should be the first
// object of the scene so that every other object's awake finds the world in place.
class WorldBuilder : public lh::Component {
 public:
  std::string description = "world/europe.json";  // under the assets folder
  std::string startCity = "Berlin";

  void awake() override;
  bool built() const { return built_; }
  // The world it built, or nullptr.
  const World* world() const { return world_ ? &*world_ : nullptr; }
  // The ground of that world (road levels), or nullptr.
  const WorldGround* ground() const { return ground_ ? &*ground_ : nullptr; }
  // The running scene's builder, or nullptr.
  static WorldBuilder* current();
  // Lights the street lamps, the pools they throw on the road and the cities' lit windows by
  // `night`: 0 by day (all out), 1 at night.
  void lightTheNight(float night) const;

 private:
  bool built_ = false;
  std::optional<World> world_;
  std::optional<WorldGround> ground_;
  WorldBuildResult::NightMaterials night_;
};

void to_json(nlohmann::json& json, const World::Destination& entry);
void from_json(const nlohmann::json& json, World::Destination& entry);

// WorldBuilder, WorldZone, NavigationPath and the spline components, with their fields.
void registerWorldComponents(lh::ComponentRegistry& registry);

}  // namespace lh::world
