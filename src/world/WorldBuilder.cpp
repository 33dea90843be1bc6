/*
 * Turns a loaded World into scene objects and runs that build when the scene wakes. Materials are
 * made first; the add steps then work on one shared Build, whose per-region mesh buffers are
 * emptied into renderers and colliders by emitCountryside, and whose result collects the objects
 * and counts handed back. WorldBuilder reads the description, keeps the world and its ground for
 * later queries, and lays the traffic lanes beside the build. The night materials it receives are
 * what lightTheNight changes afterwards. Without a renderer the objects, zones and colliders are
 * still made.
 */
#include "world/WorldBuilder.h"
#include "world/RouteLine.h"

#include "platform/content/ContentError.h"
#include "platform/content/MeshShapes.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/ParallelFor.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/splines/SplineComponents.h"
#include "platform/traffic/TrafficSystem.h"
#include "world/LoadMap.h"
#include "world/NavigationPath.h"
#include "world/WorldBuilding.h"
#include "world/WorldLayers.h"
#include "world/WorldTraffic.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace lh::world {

namespace detail {

Regions::Regions(glm::vec2 minimum, glm::vec2 maximum)
    : first_(glm::floor(minimum / kRegionSize)), last_(glm::floor(maximum / kRegionSize)) {}

// World z becomes the cell's y. Flooring comes before the conversion to int, which would cut
// towards zero and put -0.2 in cell 0 instead of -1. The clamp gives a place beyond the land to
// the nearest edge cell, so the result is always a cell that exists.
glm::ivec2 Regions::cellOf(const glm::vec3& place) const {
  const glm::ivec2 cell(glm::floor(glm::vec2(place.x, place.z) / kRegionSize));
  return glm::clamp(cell, first_, last_);
}

// Counted from the first cell, so negative cells get proper names too: with first_ at (-2, -1),
// cell (0, 0) has index (2, 1) and is "LandC2". The column is a single letter, which holds for up
// to 26 columns. Load zones store this name to find their region again.
std::string Regions::name(glm::ivec2 cell) const {
  const glm::ivec2 index = cell - first_;
  return std::string("Land") + char('A' + index.x) + std::to_string(index.y + 1);
}

// Finding before adding lets separate steps share a parent: the city and the countryside load
// zones both ask for "MapLoad" and land under the same object.
lh::GameObject& child(lh::GameObject& parent, const std::string& name) {
  if (lh::GameObject* found = parent.find(name)) return *found;
  return parent.addChild(name);
}

// An object the scene already holds under this name is kept and built into, not doubled.
lh::GameObject& topLevel(lh::Scene& scene, const std::string& name) {
  if (lh::GameObject* found = scene.find(name)) return *found;
  return scene.createObject(name);
}

// `mesh` is taken over, and `colliderMesh`, if given, loses its positions and indices here, so a
// caller must not use either again. The object is made even when it ends up with neither renderer
// nor collider.
lh::GameObject& meshObject(Build& build, lh::GameObject& parent, const std::string& name, int layer,
                           Part part, lh::MeshData mesh, bool collider,
                           lh::MeshData* colliderMesh) {
  lh::GameObject& object = parent.addChild(name);
  object.layer(layer);
  if (build.renderer && !mesh.empty()) {
    auto& renderer = object.addComponent<lh::MeshRenderer>();
    renderer.mesh = build.renderer->createMesh(mesh);
    renderer.sharedMaterials = {build.materials[static_cast<std::size_t>(part)]};
    ++build.result.meshes;
    build.result.triangles += static_cast<std::int64_t>(mesh.triangleCount());
  }
  // A separate collider mesh replaces the visible one even when it is empty; there is then no
  // collider at all. This has to stay below the upload, for `solid` may be `mesh` itself, which is
  // moved from further down.
  lh::MeshData& solid = colliderMesh ? *colliderMesh : mesh;
  if (collider && !solid.empty()) {
    // Both meshes are the builder's scratch and done with once uploaded: moved, not copied, but
    // trimmed of the room they grew into, for the collider keeps them as long as the scene.
    // The collider is filled before it is attached, so its tree is started when it is enabled.
    auto shape = std::make_unique<lh::MeshCollider>();
    solid.positions.shrink_to_fit();
    solid.indices.shrink_to_fit();
    shape->setTriangles(std::move(solid.positions), std::move(solid.indices));
    object.attachComponent(std::move(shape));
  }
  return object;
}

// Uses the region's buffers up, so it runs once per region, after everything that adds geometry to
// them.
void emitRegion(Build& build, lh::GameObject& region, RegionMeshes& meshes) {
  struct Style {
    Part part;
    const char* name;
    int layer;
    bool collider;
  };
  static const Style styles[] = {
      {Part::Ground, "Ground", layers::Terrain, true},
      {Part::Roads, "Roads", layers::Road, true},
      {Part::Barriers, "Barriers", layers::Props, true},
      // Lamp posts are solid: a truck that runs into one has crashed.
      {Part::Lamps, "Lamps", layers::Props, true},
      {Part::LampGlass, "LampGlass", layers::Props, false},
      {Part::LampPools, "LampPools", layers::Props, false},
      {Part::Trees, "Trees", layers::Tree, false},
      {Part::Grass, "Grass", layers::Tree, false},
      {Part::Buildings, "Buildings", layers::Buildings, true},
      {Part::Windows, "Windows", layers::Buildings, false},
      {Part::Structures, "Structures", layers::World, true},
  };
  for (const Style& style : styles) {
    lh::MeshData& mesh = meshes[style.part];
    // Empty parts get no object, except the ground: every region has a "Ground" child, even if it
    // carries nothing.
    if (mesh.empty() && style.part != Part::Ground) continue;
    // Roads and lamps are drawn with one mesh and collide with another. RoadSurface and LampPosts
    // have no row in the table above, so they are never drawn, and they are dropped when the
    // visible part is empty.
    lh::MeshData* solid = style.part == Part::Roads   ? &meshes[Part::RoadSurface]
                          : style.part == Part::Lamps ? &meshes[Part::LampPosts]
                                                      : nullptr;
    meshObject(build, region, style.name, style.layer, style.part, std::move(mesh), style.collider,
               solid);
  }
  meshes = RegionMeshes{};  // the CPU copies are no longer needed
}

// `level` is added to the height the zone's centre already has: a centre at y 10 with level 40
// puts the box at 50. Tunnels pass 0, their centre being placed at its full height. Callers fill
// in the rest of the WorldZone through the returned object.
lh::GameObject& zoneObject(lh::GameObject& parent, const std::string& name, const World::Zone& zone,
                           float level, const std::string& kind) {
  lh::GameObject& object = parent.addChild(name);
  object.transform().setPosition(zone.center + glm::vec3(0, level, 0));
  object.transform().setEulerAngles({0.0f, zone.yaw, 0.0f});
  auto& box = object.addComponent<lh::BoxCollider>();
  box.isTrigger = true;
  box.size = zone.size;
  object.addComponent<WorldZone>().kind = kind;
  return object;
}

namespace {

void makeMaterials(Build& build) {
  if (lh::RenderSystem* system = lh::RenderSystem::current()) build.renderer = &system->renderer();
  // The material handles stay null then, and meshObject skips its renderers for the same reason.
  if (!build.renderer) return;
  struct Look {
    Part part;
    const char* shader;
    float gloss;
  };
  static const Look looks[] = {
      {Part::Ground, "Mobile/Diffuse", 0.0f}, {Part::Barriers, "Standard", 0.55f},
      {Part::Lamps, "Standard", 0.45f},       {Part::Trees, "Mobile/Diffuse", 0.0f},
      {Part::Grass, "Mobile/Diffuse", 0.0f},  {Part::Buildings, "Standard", 0.3f},
      {Part::Structures, "Standard", 0.15f},
  };
  for (const Look& look : looks) {
    lh::MaterialDesc desc;
    desc.shader = look.shader;
    desc.setFloat("_Glossiness", look.gloss);
    desc.setColor("_SpecColor", glm::vec4(0.12f));
    // Stored by the part's value, so the order of the rows above does not matter.
    build.materials[static_cast<std::size_t>(look.part)] = build.renderer->createMaterial(desc);
  }
  // The road surface is a named material of its own: the weather makes it wet and glossy.
  build.materials[static_cast<std::size_t>(Part::Roads)] = lh::materialNamed("Road");
  // The driving scene lights these two at dusk and puts them out at dawn.
  build.materials[static_cast<std::size_t>(Part::LampGlass)] = lh::materialNamed("StreetLampGlass");
  build.materials[static_cast<std::size_t>(Part::LampPools)] = lh::materialNamed("StreetLampPool");
  // One material serves the windows of every region, so a single change in lightTheNight reaches
  // them all.
  build.materials[static_cast<std::size_t>(Part::Windows)] = lh::materialNamed("BuildingWindows");
}

// Each cell becomes a region, even one with nothing on it, under the same name that addRegionLoads
// gives its load zone.
void emitCountryside(Build& build, lh::GameObject& map) {
  for (int y = build.regions.first().y; y <= build.regions.last().y; ++y) {
    for (int x = build.regions.first().x; x <= build.regions.last().x; ++x) {
      const glm::ivec2 cell(x, y);
      lh::GameObject& region = child(map, build.regions.name(cell));
      emitRegion(build, region, build.regions.at(cell));
      build.result.regions.push_back(&region);
    }
  }
}

// Hangs directly under "Map" and not in a region, so switching regions never hides it. It has no
// collider.
void addFarPlane(Build& build, lh::GameObject& map) {
  // Under the edge of the modelled land, reaching past the far clip so the horizon is ground.
  const glm::vec2 centre = 0.5f * (build.ground.minimum() + build.ground.maximum());
  lh::MeshData plane = lh::buildPlane({glm::vec2(30000.0f), {1, 1}, lh::PlaneFacing::Up});
  paint(plane, rgb(104, 124, 78));
  lh::GameObject& far =
      meshObject(build, map, "FarPlane", layers::FarPlane, Part::Ground, std::move(plane), false);
  far.transform().setPosition({centre.x, -60.0f, centre.y});
}

}  // namespace
}  // namespace detail

using namespace detail;

WorldBuildResult buildWorld(lh::Scene& scene, const World& world,
                            const WorldBuildOptions& options) {
  // The temporary ground lives until the inner build returns. A caller that needs the ground
  // afterwards makes it first and uses the other overload, as WorldBuilder does.
  return buildWorld(scene, world, WorldGround(world), options);
}

WorldBuildResult buildWorld(lh::Scene& scene, const World& world, const WorldGround& ground,
                            const WorldBuildOptions& options) {
  layers::define();
  WorldBuildResult result;
  Build build{scene, world, ground, options, result, Regions(ground.minimum(), ground.maximum()),
              {}};
  makeMaterials(build);
  // `build` refers to this same result, so both parents must be set before the steps below:
  // addAreas dereferences `areas` without a check.
  result.map = &topLevel(scene, "Map");
  result.areas = &topLevel(scene, "Areas");
  addTerrain(build);
  addRoads(build);
  addJunctions(build);
  addStations(build);
  addTunnels(build);
  addCities(build);
  addTrees(build);
  addGrass(build);
  // Empties the region buffers, so a step that adds to them belongs above this line; what came
  // later would not be drawn.
  emitCountryside(build, *result.map);
  addFarPlane(build, *result.map);
  addAreas(build);
  addMenuMap(build);
  addNavigationTemplate(build);
  result.night = {build.materials[static_cast<std::size_t>(Part::LampGlass)],
                  build.materials[static_cast<std::size_t>(Part::LampPools)],
                  build.materials[static_cast<std::size_t>(Part::Windows)]};
  return result;
}

// Load zones reach past their regions, so near a border several regions are shown at once. Without
// "Areas/MapLoad" nothing is changed and the list is empty; a zone whose region is not found is
// passed over.
std::vector<lh::GameObject*> showRegionsAround(lh::Scene& scene, const glm::vec3& place) {
  std::vector<lh::GameObject*> shown;
  lh::GameObject* loads = scene.find("Areas/MapLoad");
  if (!loads) return shown;
  for (const auto& zone : loads->children()) {
    const auto* data = zone->getComponent<WorldZone>();
    const auto* box = zone->getComponent<lh::BoxCollider>();
    if (!data || !box) continue;
    // City regions lie under "Map/Cities", countryside regions directly under "Map"; the zone's
    // data does not say which it is, so both are tried.
    lh::GameObject* region = scene.find("Map/Cities/" + data->region);
    if (!region) region = scene.find("Map/" + data->region);
    if (!region) continue;
    const World::Zone volume{zone->transform().position(), box->size,
                             zone->transform().eulerAngles().y};
    region->setActive(volume.contains(place));
    if (region->activeSelf()) shown.push_back(region);
  }
  return shown;
}

// `built_` is set only after the whole build, so a build that throws leaves it false. The early
// return matters because meshes and zones are added without looking for existing ones: a second
// run would double them.
void WorldBuilder::awake() {
  if (built_) return;
  const std::string file = lh::paths::assetsFolder() + "/" + description;
  WorldLoad load = World::load(file);
  // There is no drive without roads: a world that cannot be read stops the start.
  if (!load.world)
    throw lh::ContentError(file, "", "the world cannot be built:\n" + load.message());
  WorldBuildOptions options;
  options.startCity = startCity;
  // Moved into its lasting place first, so that the ground is made from the world this component
  // keeps.
  world_ = std::move(load.world);
  ground_.emplace(*world_);
  // The traffic drives the roads being built ("TrafficCarsContainer" is optional scene
  // content); its lanes need only the roads and the ground, so they are laid beside the build.
  GameObject* holder = gameObject().scene()->find("TrafficCarsContainer");
  auto* traffic = holder ? holder->getComponent<TrafficSystem>() : nullptr;
  std::optional<LaneNetwork> lanes;
  // Both tasks only read the world and the ground, and each writes a result of its own: `lanes` in
  // one, the scene and `night_` in the other. A change that lets one touch the other's data would
  // need locking.
  lh::inParallel(
      [&] {
        if (traffic) lanes = trafficLanes(*world_, *ground_);
      },
      [&] { night_ = buildWorld(*gameObject().scene(), *world_, *ground_, options).night; });
  built_ = true;
  // `lanes` was filled under the same condition, so it holds a value here.
  if (traffic) traffic->setNetwork(std::move(*lanes));
}

// `night` is used as given, without clamping. At 0.5 the lamp glass emits 1.25, the windows 1.2,
// and the pools have an alpha of 0.25. A material the renderer does not know is skipped.
void WorldBuilder::lightTheNight(float night) const {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system) return;
  lh::Renderer& renderer = system->renderer();
  if (lh::MaterialDesc* glass = renderer.material(night_.lampGlass))
    glass->setColor("_EmisColor", glm::vec4(glm::vec3(2.5f * night), 1.0f));
  if (lh::MaterialDesc* windows = renderer.material(night_.windows))
    windows->setColor("_EmisColor", glm::vec4(glm::vec3(2.4f * night), 1.0f));
  if (lh::MaterialDesc* pools = renderer.material(night_.lampPools)) {
    // The pools fade by alpha alone; reading the colour back first keeps their tint.
    glm::vec4 color = pools->color("_Color", glm::vec4(1.0f));
    color.a = 0.5f * night;
    pools->setColor("_Color", color);
  }
}

// Searches the running scene on each call instead of keeping a pointer, so it cannot return a
// builder from a scene that has been replaced.
WorldBuilder* WorldBuilder::current() {
  return Engine::instance().scene().findObjectOfType<WorldBuilder>(true);
}

// Found by nlohmann::json through the namespace of World, which is what lets addCityAreas put a
// whole destination table into a component's fields.
void to_json(nlohmann::json& json, const World::Destination& entry) {
  json = {{"City", entry.City}, {"Km", entry.Km}};
}

// A missing key or a value of the wrong type throws; if that happens at "Km", the entry already
// has its new city.
void from_json(const nlohmann::json& json, World::Destination& entry) {
  entry.City = json.at("City").get<std::string>();
  entry.Km = json.at("Km").get<int>();
}

// The strings are the names by which scene data refers to these components and fields, so renaming
// a member must leave its string as it is.
void registerWorldComponents(lh::ComponentRegistry& registry) {
  lh::registerSplineComponents(registry);
  registerNavigationPath(registry);
  registry.add<WorldZone>("WorldZone")
      .field("kind", &WorldZone::kind)
      .field("jobs", &WorldZone::jobs)
      .field("Type", &WorldZone::Type)
      .field("price", &WorldZone::price)
      .field("region", &WorldZone::region);
  registry.add<WorldBuilder>("WorldBuilder")
      .field("description", &WorldBuilder::description)
      .field("startCity", &WorldBuilder::startCity);
  registry.add<LoadMap>("LoadMap").field("isins", &LoadMap::isins).field("isunl", &LoadMap::isunl);
  registry.add<RouteLine>("RouteLine").field("width", &RouteLine::width);
}

}  // namespace lh::world
