// The world built into a scene: every object path, tag and layer the game's parts name exists
// with the collider or component they rely on (the start of the content contract), the load
// zones follow the region naming rule, and the ground never rises through a road.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/splines/SplineComponents.h"
#include "support/Europe.h"
#include "world/MenuMap.h"
#include "world/WorldBuilder.h"
#include "world/WorldBuilding.h"
#include "world/WorldGround.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace lh::world {

namespace {

// What the world hands the GPU, checked as it is uploaded: meshes reach the GPU packed (a byte a
// tint channel, ten bits a normal axis), which is lossless only for tints of 0..1 and unit normals.
struct Uploads {
  int meshes = 0;
  // Counts meshes, not vertices: a mesh with a thousand tints out of range adds 1.
  int tintsOutOfRange = 0;
  int normalsNotUnit = 0;
};

// Takes the place of the GPU behind the renderer. The checks happen in uploadMesh, while the mesh
// data is at hand; the other calls do nothing or report that there is no picture. The counters
// belong to the caller and must outlive the device, which holds only a reference.
class CheckingDevice final : public lh::RenderDevice {
 public:
  explicit CheckingDevice(Uploads& uploads) : uploads_(uploads) {}
  bool drawsPixels() const override { return false; }
  void uploadMesh(std::uint32_t, const lh::MeshData& mesh) override {
    ++uploads_.meshes;
    auto outside = [](const glm::vec4& c) {
      // One channel outside the range is enough, alpha included: (0.2, 0.5, 1.1, 1) counts as
      // outside, while exactly 0 and exactly 1 are allowed.
      return glm::any(glm::lessThan(c, glm::vec4(0.0f))) ||
             glm::any(glm::greaterThan(c, glm::vec4(1.0f)));
    };
    // The margin allows for float rounding: a length of 1.0005 passes, 1.002 does not, and neither
    // does a zero normal.
    auto notUnit = [](const glm::vec3& n) { return std::abs(glm::length(n) - 1.0f) > 1e-3f; };
    // A mesh without colours or normals adds nothing here, since any_of is false for an empty
    // range.
    if (std::any_of(mesh.colors.begin(), mesh.colors.end(), outside)) ++uploads_.tintsOutOfRange;
    if (std::any_of(mesh.normals.begin(), mesh.normals.end(), notUnit)) ++uploads_.normalsNotUnit;
  }
  void releaseMesh(std::uint32_t) override {}
  void uploadTexture(std::uint32_t, const lh::TextureDesc&, const std::uint8_t*) override {}
  void releaseTexture(std::uint32_t) override {}
  void beginFrame(const lh::FrameSetup&) override {}
  void renderView(const lh::ViewPacket&) override {}
  void endFrame(const lh::PostEffectsDesc&, const lh::UiDrawList&) override {}
  bool readFrame(lh::Image&) override { return false; }
  bool readTexture(std::uint32_t, int, lh::Image&) override { return false; }

 private:
  Uploads& uploads_;
};

// The world is built once and shared by every test of the suite, so a test that adds or moves
// objects leaves them so for the next unless it cleans up.
class BuiltWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lh::Engine::instance().reset();
    // The checking device goes in before the world is built, so the uploads made during the build
    // pass through its counters.
    renderer = std::make_unique<lh::Renderer>(std::make_unique<CheckingDevice>(uploads));
    system = std::make_unique<lh::RenderSystem>(*renderer, [] { return glm::ivec2(1280, 720); });
    lh::registerRenderComponents(lh::ComponentRegistry::instance());
    registerWorldComponents(lh::ComponentRegistry::instance());
    result = buildWorld(lh::Engine::instance().scene(), europe());
  }
  static void TearDownTestSuite() {
    // Taken down in the reverse order of use: the scene's objects go while the renderer still
    // exists, then the render system, which refers to the renderer, and the renderer last.
    lh::Engine::instance().reset();
    system.reset();
    renderer.reset();
  }
  static lh::GameObject* find(const std::string& path) {
    return lh::Engine::instance().scene().find(path);
  }
  static inline std::unique_ptr<lh::Renderer> renderer;
  static inline std::unique_ptr<lh::RenderSystem> system;
  static inline WorldBuildResult result;
  static inline Uploads uploads;
};

// Answers false for a null object, so the result of find can be passed straight in and a missing
// path fails as an ordinary expectation. A box that is flat along one axis fails as well, as it
// encloses no volume.
bool isTriggerBox(const lh::GameObject* object) {
  const auto* box = object ? object->getComponent<lh::BoxCollider>() : nullptr;
  return box && box->isTrigger && box->size.x > 0 && box->size.y > 0 && box->size.z > 0;
}

TEST_F(BuiltWorld, EveryCityHasItsRegionZonesSpawnPointsAndTable) {
  for (const World::City& city : europe().cities()) {
    SCOPED_TRACE(city.name);
    ASSERT_NE(find("Map/Cities/" + city.name), nullptr);
    // The city's name appears twice in the path, as in "Map/Cities/Prague/PragueRepair/Jobs".
    lh::GameObject* jobs = find("Map/Cities/" + city.name + "/" + city.name + "Repair/Jobs");
    EXPECT_TRUE(isTriggerBox(jobs));
    lh::GameObject* zone = find("Areas/Cities/" + city.name);
    // Stops the test on failure, since the zone is dereferenced on the next line.
    ASSERT_TRUE(isTriggerBox(zone));
    const WorldZone* data = zone->getComponent<WorldZone>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->jobs.size(), europe().cities().size() - 1)
        << "the table lists every other city";
    for (const World::Destination& entry : data->jobs) {
      EXPECT_NE(entry.City, city.name);
      EXPECT_GT(entry.Km, 0);
    }
    lh::GameObject* area = find("Areas/DeliverAreas/" + city.name);
    ASSERT_TRUE(isTriggerBox(area));
    lh::GameObject* park = find("Areas/DeliverAreas/" + city.name + "/ParkPoint");
    ASSERT_NE(park, nullptr);
    // The park point is brought into the area's own space, so the test also holds for a turned
    // area. There the box is taken as centred on the object: a size of 40 along x allows local x
    // between -20 and 20, the edges excluded.
    const glm::vec3 inArea = area->transform().inverseTransformPoint(park->transform().position());
    const glm::vec3 half = 0.5f * area->getComponent<lh::BoxCollider>()->size;
    EXPECT_TRUE(std::abs(inArea.x) < half.x && std::abs(inArea.y) < half.y &&
                std::abs(inArea.z) < half.z);
    EXPECT_NE(find("Areas/SpawnPoints/" + city.name + "/TrailerSpawn"), nullptr);
    EXPECT_NE(find("Areas/SpawnPoints/" + city.name + "/TruckSpawn"), nullptr);
  }
  // Road assistance walks "Areas/SpawnPoints": it must hold the cities and nothing else.
  EXPECT_EQ(find("Areas/SpawnPoints")->childCount(), europe().cities().size());
}

TEST_F(BuiltWorld, EveryWorldMeshPacksForTheGpuWithoutLoss) {
  // At least as many, not exactly as many, because the device counts whatever the renderer
  // uploads, not just the world's meshes. It also keeps the two zero checks below from passing on
  // a device that saw nothing.
  EXPECT_GE(uploads.meshes, static_cast<int>(result.meshes));
  EXPECT_EQ(uploads.tintsOutOfRange, 0) << "meshes with a tint outside 0..1";
  EXPECT_EQ(uploads.normalsNotUnit, 0) << "meshes with a normal that is not unit length";
}

TEST_F(BuiltWorld, AFirstDriveStartsInTheSlowLaneOfARoadOutOfTheStartCity) {
  lh::GameObject* start = lh::Engine::instance().scene().findWithTag("SpawnPoint");
  ASSERT_NE(start, nullptr);
  const glm::vec3 at = start->transform().position();
  const glm::vec3 heading = start->transform().forward();
  const World::City& berlin = *europe().city("Berlin");
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(berlin.position.x, berlin.position.z)),
            100.0f)
      << "just outside the hub";
  // On the hub's disc several roads meet: the truck stands on the one it faces along.
  const lh::Spline* road = nullptr;
  // Kept together with road and along, so that the offset further down is measured from the same
  // road whose direction was chosen.
  lh::SplineNearest nearest;
  glm::vec3 along(0.0f);
  for (const World::Road& candidate : europe().roads()) {
    if (candidate.from != "Berlin" && candidate.to != "Berlin") continue;
    const lh::SplineNearest here = europe().spline(candidate).nearest(at);
    // The tangent is taken where the road passes closest to the truck, as a curving road points
    // elsewhere further on. Its height is then removed and the length restored, so that a slope
    // does not lower the match with the heading.
    glm::vec3 tangent = europe().spline(candidate).tangentAt(here.relative);
    tangent.y = 0.0f;
    tangent = glm::normalize(tangent);
    // The sign is dropped because a road's spline may run towards Berlin or away from it. The
    // first candidate is taken as it is, and later ones replace it only if they lie closer to the
    // heading.
    if (!road || std::abs(glm::dot(heading, tangent)) > std::abs(glm::dot(heading, along))) {
      road = &europe().spline(candidate);
      nearest = here;
      along = tangent;
    }
  }
  ASSERT_NE(road, nullptr);
  const glm::vec3 offset = at - nearest.position;
  // A cosine of 0.996 allows a little over 5 degrees between truck and road, in either driving
  // direction.
  EXPECT_GT(std::abs(glm::dot(heading, along)), 0.996f) << "facing along the road";
  // Up crossed with the heading gives the driver's right: for a heading of (0, 0, 1) it is (1, 0,
  // 0). The offset along it is therefore positive when the truck stands to the right of the centre
  // line, and a truck in the oncoming lane would give a negative value.
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), heading);
  EXPECT_NEAR(glm::dot(glm::vec3(offset.x, 0, offset.z), right), kDrivingLane, 0.3f)
      << "the centre line on its left: the slow lane of right-hand traffic";
  EXPECT_GT(at.y - WorldGround(europe()).roadLevel(at.x, at.z), 0.0f) << "above the road";
}

TEST_F(BuiltWorld, LoadZonesNameTheirRegionsAndEveryRegionHasGround) {
  const lh::GameObject* loads = find("Areas/MapLoad");
  ASSERT_NE(loads, nullptr);
  std::size_t regions = 0, grassRegions = 0;
  for (const auto& zone : loads->children()) {
    SCOPED_TRACE(zone->name());
    EXPECT_TRUE(isTriggerBox(zone.get()));
    // The region loader's rule: remove every "Load"; a city's region is under "Map/Cities".
    std::string region = zone->name();
    // The search starts over after each removal, until no "Load" is left: a zone called
    // "LoadLandB3" would give "LandB3". The 4 is the length of the removed word.
    for (std::size_t at; (at = region.find("Load")) != std::string::npos;) region.erase(at, 4);
    // A name that matches a city decides where the region is looked for; any other name is looked
    // up directly under "Map".
    const bool isCity = europe().city(region) != nullptr;
    lh::GameObject* object = find(isCity ? "Map/Cities/" + region : "Map/" + region);
    ASSERT_NE(object, nullptr);
    ++regions;
    // City regions only have to exist. The ground checks below are for the countryside.
    if (isCity) continue;
    lh::GameObject* ground = object->find("Ground");
    ASSERT_NE(ground, nullptr);
    // The number that the layer "Terrain" has, which is checked by name in the test of roads,
    // tunnels and stations.
    EXPECT_EQ(ground->layer(), 10);
    EXPECT_NE(ground->getComponent<lh::MeshCollider>(), nullptr);
    EXPECT_NE(ground->getComponent<lh::MeshRenderer>(), nullptr);
    // The roadside grass is drawn only: hiding it (the grass setting) leaves the ground solid.
    if (lh::GameObject* grass = object->find("Grass")) {
      ++grassRegions;
      EXPECT_EQ(grass->getComponent<lh::MeshCollider>(), nullptr);
      EXPECT_NE(grass->getComponent<lh::MeshRenderer>(), nullptr);
    }
  }
  // With 100 regions, at least 26 must have grass. The others may go without, which is why a
  // missing "Grass" is no failure above.
  EXPECT_GT(grassRegions, result.regions.size() / 4) << "grass grows along every road";
  EXPECT_EQ(regions, result.regions.size()) << "one load zone per region";
}

// The countryside's ground tiles, trees and grass are made side by side on several threads: each
// region must still get the tile and the plants of its own square, the one its name tells.
TEST_F(BuiltWorld, EachRegionHoldsTheGroundAndPlantsOfItsOwnSquare) {
  struct Square {
    const lh::GameObject* region;
    // The square's place on the region grid, counted in whole squares from the world's origin, so
    // it can be negative.
    glm::ivec2 cell;
  };
  std::vector<Square> squares;
  for (const lh::GameObject* region : result.regions) {
    // Searching backwards from position 0 can only match at the very start, so this keeps the
    // regions whose name begins with "Land".
    if (region->name().rfind("Land", 0) != 0) continue;
    const lh::GameObject* ground = region->find("Ground");
    ASSERT_NE(ground, nullptr) << region->name();
    const lh::Aabb* bounds = renderer->meshBounds(ground->getComponent<lh::MeshRenderer>()->mesh);
    ASSERT_NE(bounds, nullptr) << region->name();
    // These pairs hold x and z: the .y of low and high below is the world's z, not a height.
    const glm::vec2 low(bounds->min.x, bounds->min.z), high(bounds->max.x, bounds->max.z);
    // Adding a half before the floor rounds to the nearest square, so a corner a hair below the
    // grid line is not put into the square before it. It works for negative squares too: a corner
    // at -2 squares gives floor(-1.5), which is -2.
    const glm::ivec2 cell(glm::floor(low / detail::kRegionSize + 0.5f));
    EXPECT_EQ(low, glm::vec2(cell) * detail::kRegionSize) << region->name();
    EXPECT_EQ(high, glm::vec2(cell + 1) * detail::kRegionSize) << region->name();
    for (const char* part : {"Trees", "Grass"}) {
      const lh::GameObject* plants = region->find(part);
      // A square may have no trees or no grass; what it does have must stay within its bounds.
      if (!plants) continue;
      const lh::Aabb* planted =
          renderer->meshBounds(plants->getComponent<lh::MeshRenderer>()->mesh);
      ASSERT_NE(planted, nullptr) << region->name() << " " << part;
      const float crown = 4.0f;  // a crown reaches over its square's edge by its radius
      EXPECT_GE(planted->min.x, low.x - crown) << region->name() << " " << part;
      EXPECT_GE(planted->min.z, low.y - crown) << region->name() << " " << part;
      EXPECT_LE(planted->max.x, high.x + crown) << region->name() << " " << part;
      EXPECT_LE(planted->max.z, high.y + crown) << region->name() << " " << part;
    }
    squares.push_back({region, cell});
  }
  // Keeps the naming check from passing on an empty or nearly empty list, and makes front() below
  // valid.
  ASSERT_GT(squares.size(), 10u);
  glm::ivec2 first = squares.front().cell;
  // The names count from the lowest square on each axis, so that corner has to be known before the
  // first name can be checked. The two axes are reduced separately, so no region need lie at the
  // corner itself.
  for (const Square& square : squares) first = glm::min(first, square.cell);
  for (const Square& square : squares) {
    const glm::ivec2 index = square.cell - first;
    // The letter follows x from A and the number follows z from 1: a square 2 along x and 4 along
    // z from the corner must be called "LandC5".
    EXPECT_EQ(square.region->name(),
              std::string("Land") + char('A' + index.x) + std::to_string(index.y + 1));
  }
}

// The cities' streets and blocks are made side by side too: each city's stand around its hub.
TEST_F(BuiltWorld, EachCityHoldsTheBlocksAroundItsOwnHub) {
  for (const World::City& city : europe().cities()) {
    SCOPED_TRACE(city.name);
    const lh::GameObject* blocks = find("Map/Cities/" + city.name + "/Buildings");
    ASSERT_NE(blocks, nullptr);
    const lh::Aabb* bounds = renderer->meshBounds(blocks->getComponent<lh::MeshRenderer>()->mesh);
    ASSERT_NE(bounds, nullptr);
    const glm::vec3 centre = bounds->center();
    // The middle of the blocks' bounds is compared, not each block, and only on the ground plane.
    // Blocks that ended up under the wrong city would lie around another hub and miss this radius.
    EXPECT_LT(glm::length(glm::vec2(centre.x - city.position.x, centre.z - city.position.z)),
              kCityStreets);
  }
}

TEST_F(BuiltWorld, RoadsTunnelsAndStationsAreWhereThePartsLookForThem) {
  std::size_t roadMeshes = 0;
  for (lh::GameObject* region : result.regions) {
    // A region may have no road in it; where it has one, the mesh must be solid and on the layer
    // "Road".
    if (lh::GameObject* roads = region->find("Roads")) {
      EXPECT_EQ(lh::layers::name(roads->layer()), "Road");
      EXPECT_NE(roads->getComponent<lh::MeshCollider>(), nullptr);
      ++roadMeshes;
    }
  }
  // A region adds at most one, so more road meshes than cities means that roads also exist in
  // regions outside the cities.
  EXPECT_GT(roadMeshes, europe().cities().size());
  EXPECT_EQ(find("Areas/Tunnels")->childCount(), europe().tunnels().size());
  for (const World::Station& station : europe().stations()) {
    lh::GameObject* zone = find("Areas/Stations/" + station.name);
    ASSERT_TRUE(isTriggerBox(zone)) << station.name;
    EXPECT_EQ(zone->getComponent<WorldZone>()->Type, station.Type);
    EXPECT_FLOAT_EQ(zone->getComponent<WorldZone>()->price, station.price);
  }
  for (const char* layer :
       {"Road", "World", "Props", "Buildings", "Tree", "FarPlane", "PlayerBlock"}) {
    EXPECT_GE(lh::layers::index(layer), 0) << layer;
  }
  EXPECT_EQ(lh::layers::index("Terrain"), 10);
}

TEST_F(BuiltWorld, MenuMapHasARouteSplinePerPairPinsTheRigAndTheTractor) {
  const auto& cities = europe().cities();
  const lh::GameObject* navs = find("Assets/MenuNavigation/Navs");
  ASSERT_NE(navs, nullptr);
  // One spline serves both directions of a pair, so 5 cities need 10 of them.
  EXPECT_EQ(navs->childCount(), cities.size() * (cities.size() - 1) / 2);
  for (std::size_t a = 0; a < cities.size(); ++a) {
    for (std::size_t b = a + 1; b < cities.size(); ++b) {
      // Named so that it contains both names and begins with the city at its start.
      const lh::GameObject* nav = navs->find(cities[a].name + cities[b].name);
      ASSERT_NE(nav, nullptr);
      const auto* spline = nav->getComponent<lh::SplinePath>();
      ASSERT_NE(spline, nullptr);
      const glm::vec3 pinA =
          find("Assets/MenuNavigation/Canvas/Pins/" + cities[a].name)->transform().position();
      const glm::vec3 pinB =
          find("Assets/MenuNavigation/Canvas/Pins/" + cities[b].name)->transform().position();
      // Start and end are matched to the pins on x and z only, each within 1 unit; the heights of
      // line and pin may differ. Since the first city's pin is tested at 0, a spline laid the
      // other way round fails.
      EXPECT_LT(glm::length(glm::vec2(spline->worldPositionAt(0).x - pinA.x,
                                      spline->worldPositionAt(0).z - pinA.z)),
                1.0f);
      EXPECT_LT(glm::length(glm::vec2(spline->worldPositionAt(1).x - pinB.x,
                                      spline->worldPositionAt(1).z - pinB.z)),
                1.0f);
    }
  }
  for (const World::City& city : cities) {
    const lh::GameObject* pin = find("Assets/MenuNavigation/Canvas/Pins/" + city.name);
    ASSERT_NE(pin, nullptr);
    EXPECT_NE(pin->find("To"), nullptr);
    EXPECT_NE(pin->find("Image"), nullptr);
    // The job board centres the map on a pin with (x - 17000, z - 332); the map's pan limits
    // at the closest zoom must reach it.
    const glm::vec3 p = pin->transform().position();
    // With the offsets worked in, a pin's x must lie between 17090 and 18200, and its z between
    // -1368 and -113. A city outside that could be on the map yet never be centred.
    EXPECT_GE(p.x - 17000.0f, 790.0f - 700.0f);
    EXPECT_LE(p.x - 17000.0f, 1200.0f);
    EXPECT_GE(p.z - 332.0f, -1500.0f - 200.0f);
    EXPECT_LE(p.z - 332.0f, -1245.0f + 800.0f);
  }
  EXPECT_NE(find("Assets/MenuNavigation/Tractor")->getComponent<lh::SplineFollower>(), nullptr);
  lh::GameObject* camera = find("Assets/MenuNavigation/NavCamPivot/NavCam/MenuNavCam");
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->getComponent<lh::Camera>(), nullptr);
  // The rig's local (x, y) is the map's (east, north): moving it moves the camera over the map.
  lh::GameObject& rig = *find("Assets/MenuNavigation/NavCamPivot/NavCam");
  const glm::vec3 pin = find("Assets/MenuNavigation/Canvas/Pins/Munich")->transform().position();
  // Moves the rig to where the board would put it for Munich, and the camera must then stand over
  // that pin. The rig is not moved back afterwards.
  rig.transform().setLocalPosition({pin.x - 17000.0f, pin.z - 332.0f, 0.0f});
  EXPECT_LT(glm::length(glm::vec2(camera->transform().position().x - pin.x,
                                  camera->transform().position().z - pin.z)),
            0.01f);
  // Straight down is -1, so this leaves the view less than 3 degrees of tilt.
  EXPECT_LT(camera->transform().forward().y, -0.999f) << "looking straight down";
}

TEST_F(BuiltWorld, ArrowTemplateLaysArrowsAlongACopiedPiece) {
  lh::GameObject& piece = lh::Engine::instance().scene().createObject("Piece");
  piece.addChild("P0").transform().setLocalPosition({0, 0, 0});
  piece.addChild("P1").transform().setLocalPosition({0, 0, 100});
  lh::SplinePath& spline = piece.addComponent<lh::SplinePath>();
  lh::GameObject* original = find("Navigation/Generator");
  ASSERT_NE(original, nullptr);
  lh::GameObject& copy = lh::instantiate(*original, piece);
  // Gives the copy the original's name, whatever name instantiating left it with.
  copy.name("Generator");
  auto* arrows = copy.find("Spline Path")->getComponent<lh::SplineArrowGenerator>();
  ASSERT_NE(arrows, nullptr);
  // The input is set before the copy is made active, so the generator has its spline by the time
  // the frame below runs.
  arrows->inputSpline = &spline;
  copy.setActive(true);
  // The arrows are looked for after a single frame, so they must appear in the first one after
  // activation.
  lh::Engine::instance().frame(1.0 / 60.0);
  ASSERT_FALSE(arrows->arrows().empty());
  EXPECT_NE(arrows->arrows().front()->getComponent<lh::MeshRenderer>(), nullptr);
  // The generator is now a child of the piece just as P0 and P1 are. If it were taken for a third
  // point, the length would no longer be 100.
  EXPECT_NEAR(spline.length(), 100.0f, 0.01f) << "the generator under the piece does not bend it";
  // The scene is shared with the suite's other tests, so the piece is removed along with the copy
  // under it.
  lh::destroy(piece);
}

// Needs no scene or renderer: ground heights and road levels are worked out from the world's data
// alone.
TEST(WorldGround, NeverRisesThroughARoadOrJunction) {
  const World& world = europe();
  const WorldGround ground(world);
  for (const World::Road& road : world.roads()) {
    for (const lh::SplineSample& s : world.spline(road).divideBySpacing(5.0f)) {
      // Normalised because on a slope the tangent is not square to up, which makes the cross
      // product shorter than 1 and would draw the edge points in towards the centre.
      const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), s.tangent));
      // Tests both edges of the carriageway as well as its middle, since ground on a hillside can
      // stay below the centre line and still cut through one side.
      for (const float across : {-kCarriagewayEdge, 0.0f, kCarriagewayEdge}) {
        const glm::vec3 p = s.position + right * across;
        // All three points are held against the road level at the centre sample. The test stops at
        // the first breach, as one bad stretch sampled every 5 units would otherwise fill the log.
        ASSERT_LE(ground.height(p.x, p.z), ground.roadLevel(s.position.x, s.position.z))
            << road.id << " at " << s.distance;
      }
    }
  }
  for (const lh::RoadNode& node : world.graph().nodes()) {
    // Looks 30 units to the side of the junction's middle but compares with the road level at the
    // middle, so the ground must stay down across the paved area and not just at its centre.
    ASSERT_LE(ground.height(node.position.x + 30, node.position.z),
              ground.roadLevel(node.position.x, node.position.z))
        << node.name;
  }
}

}  // namespace

}  // namespace lh::world
