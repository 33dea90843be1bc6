/*
 * Builds the flat map of the world that the menu shows. Cities, roads and routes pass through
 * toMap, which flattens and scales them about the centre of the cities, and mapMesh puts the
 * meshes on the MenuMap layer, the one layer the map's camera draws. addMenuMap runs the steps
 * under one root that starts hidden. Rising heights decide what covers what from above: land,
 * roads, city spots, route lines, then pins.
 */
#include "world/MenuMap.h"

#include "platform/content/MeshShapes.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/splines/SplineComponents.h"
#include "world/WorldBuilding.h"
#include "world/WorldLayers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

namespace lh::world {

namespace {

// The middle of the cities' bounding box, not their average: x values of 0, 100 and 1000 give 500.
// With no cities the two starting bounds cancel out to zero.
glm::vec3 worldCentre(const World& world) {
  glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  for (const World::City& city : world.cities()) {
    low = glm::min(low, city.position);
    high = glm::max(high, city.position);
  }
  return 0.5f * (low + high);
}

// A flat ribbon along a polyline of map points, `width` wide, at height `y`.
void addRibbon(lh::MeshData& mesh, const std::vector<glm::vec3>& points, float width, float y,
               const glm::vec4& color) {
  // Starts at the second point, so an empty or single-point line adds nothing.
  for (std::size_t i = 1; i < points.size(); ++i) {
    glm::vec3 along = points[i] - points[i - 1];
    along.y = 0.0f;
    const float length = glm::length(along);
    // Points that coincide on the map give no direction to turn a block to.
    if (length <= 0.0f) continue;
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    // The extra half width makes neighbouring blocks overlap at bends: with width 6, a segment of
    // 100 becomes 103 long, 1.5 past each end.
    detail::addBlock(mesh, 0.5f * (points[i] + points[i - 1]) + glm::vec3(0, y, 0),
                     {width, 0.1f, length + 0.5f * width}, yaw, color);
  }
}

std::vector<glm::vec3> routeLine(const World& world, std::size_t from, std::size_t to) {
  std::vector<glm::vec3> points;
  for (const lh::RoadStep& step : world.route(from, to).steps) {
    lh::Spline curve = world.graph().splineOf(step);
    // The spacing is in world units, before toMap scales the samples.
    for (const lh::SplineSample& s : curve.divideBySpacing(80.0f)) {
      const glm::vec3 p = toMap(world, s.position);
      // One step's last sample can fall on the next step's first; the repeat is dropped so that
      // the line has no two neighbouring points on one spot.
      if (points.empty() || glm::length(points.back() - p) > 0.01f) points.push_back(p);
    }
  }
  return points;
}

lh::GameObject& mapMesh(detail::Build& build, lh::GameObject& parent, const std::string& name,
                        lh::MeshData mesh) {
  lh::GameObject& object = detail::meshObject(build, parent, name, layers::MenuMap,
                                              detail::Part::Ground, std::move(mesh), false);
  return object;
}

void addBackdrop(detail::Build& build, lh::GameObject& root) {
  const World& world = build.world;
  lh::MeshData land;
  // The ground's bounds are two-dimensional: their y is the world's z.
  const glm::vec3 low = toMap(world, {build.ground.minimum().x, 0, build.ground.minimum().y});
  const glm::vec3 high = toMap(world, {build.ground.maximum().x, 0, build.ground.maximum().y});
  detail::addBlock(land, 0.5f * (low + high) - glm::vec3(0, 0.2f, 0),
                   {high.x - low.x, 0.2f, high.z - low.z}, 0, detail::rgb(170, 196, 140));
  for (const World::Road& road : world.roads()) {
    std::vector<glm::vec3> points;
    for (const lh::SplineSample& s : world.spline(road).divideBySpacing(80.0f))
      points.push_back(toMap(world, s.position));
    addRibbon(land, points, 3.0f, 0.1f, detail::rgb(250, 246, 236));
  }
  lh::MeshData spot = lh::buildCylinder({9.0f, 0.3f, 20, true, lh::Axis::Y});
  for (const World::City& city : world.cities()) {
    detail::appendTinted(land, spot,
                         detail::placement(toMap(world, city.position) + glm::vec3(0, 0.2f, 0), 0),
                         detail::rgb(150, 150, 160));
  }
  mapMesh(build, root, "Map", std::move(land));
}

void addNavs(detail::Build& build, lh::GameObject& root) {
  lh::GameObject& navs = root.addChild("Navs");
  const auto& cities = build.world.cities();
  for (std::size_t a = 0; a < cities.size(); ++a) {
    // One route for each pair, named in city order: A, B and C give AB, AC and BC, but no BA, so a
    // lookup by name has to keep that order.
    for (std::size_t b = a + 1; b < cities.size(); ++b) {
      lh::GameObject& nav = navs.addChild(cities[a].name + cities[b].name);
      nav.layer(layers::MenuMap);
      const std::vector<glm::vec3> line = routeLine(build.world, a, b);
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Just above the ribbon, which is laid at 0.5.
        nav.addChild("Point" + std::to_string(i))
            .transform()
            .setLocalPosition(line[i] + glm::vec3(0, 0.6f, 0));
      }
      nav.addComponent<lh::SplinePath>();
      lh::MeshData ribbon;
      addRibbon(ribbon, line, 6.0f, 0.5f, detail::rgb(236, 84, 40));
      mapMesh(build, nav, "Line", std::move(ribbon));
      // Each route starts hidden, so no line shows until its own object is switched on.
      nav.setActive(false);
    }
  }
}

void addPins(detail::Build& build, lh::GameObject& root) {
  lh::GameObject& pins = root.addChild("Canvas").addChild("Pins");
  lh::MeshData image = lh::buildCylinder({12.0f, 1.0f, 20, true, lh::Axis::Y});
  detail::paint(image, glm::vec4(1.0f));
  lh::MeshData flag;
  detail::addBlock(flag, {0, 0, 0}, {1.2f, 40.0f, 1.2f}, 0, detail::rgb(60, 60, 60));
  detail::addBlock(flag, {8.0f, 28.0f, 0}, {16.0f, 12.0f, 1.0f}, 0, detail::rgb(220, 40, 40));
  for (const World::City& city : build.world.cities()) {
    lh::GameObject& pin = pins.addChild(city.name);
    pin.layer(layers::MenuMap);
    pin.transform().setPosition(toMap(build.world, city.position) + glm::vec3(0, 1.0f, 0));
    // Both meshes are passed as copies, not moved, because the next pin needs them again. The flag
    // starts hidden while the disc shows.
    mapMesh(build, pin, "To", flag).setActive(false);
    mapMesh(build, pin, "Image", image);
  }
}

// A cab and a trailer seen from above, nose along the follower's forward (+z), big enough to
// read at the widest zoom beside the route line.
void addTractorMarker(detail::Build& build, lh::GameObject& tractor) {
  // Along z the cab covers 5 to 13 and the trailer -12.5 to 4.5, which leaves a gap of 0.5; the
  // dark base runs from -16 to 16 and is wider than both, so it frames them.
  lh::MeshData marker;
  detail::addBlock(marker, {0, 1.5f, 9.0f}, {11.0f, 2.0f, 8.0f}, 0, detail::rgb(30, 60, 140));
  detail::addBlock(marker, {0, 1.5f, -4.0f}, {10.0f, 2.0f, 17.0f}, 0, detail::rgb(245, 245, 250));
  detail::addBlock(marker, {0, 1.0f, 0.0f}, {13.0f, 1.0f, 32.0f}, 0, detail::rgb(30, 30, 36));
  mapMesh(build, tractor, "Marker", std::move(marker));
}

void addCameraRig(detail::Build& build, lh::GameObject& root) {
  lh::GameObject& pivot = root.addChild("NavCamPivot");
  pivot.transform().setPosition(kPivot);
  pivot.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // local z down, local y north
  lh::GameObject& rig = pivot.addChild("NavCam");
  // In the pivot's turned axes this moves the camera 1039 east and 1065 south and leaves its
  // height alone.
  rig.transform().setLocalPosition({1039.0f, -1065.0f, 0.0f});
  lh::GameObject& eye = rig.addChild("MenuNavCam");
  lh::Camera& camera = eye.addComponent<lh::Camera>();
  camera.fieldOfView = 70.0f;
  camera.nearClipPlane = 1.0f;
  camera.farClipPlane = 2000.0f;
  // Whatever is added to the map must carry this layer, or the camera skips it.
  camera.cullingMask = 1u << layers::MenuMap;
  camera.clearFlags = lh::ClearMode::Color;
  camera.backgroundColor = {0.42f, 0.58f, 0.72f, 1.0f};
  camera.shadows = false;
  camera.depth = -10.0f;
  // No fog and a light of its own on the map, by day and by night (the menus' component).
  lh::addRegisteredComponent(eye, "MenuNavigationCamera", {{"bcolor", {1.0f, 1.0f, 1.0f}}});
  // Without a renderer no texture is made, and the rest of the map is still built.
  if (build.renderer) {
    // Its own picture, so it never draws over the driving view; the map page shows it.
    camera.targetTexture = build.renderer->createTexture(
        {lh::TextureKind::RenderTarget, 1024, 640, false, true, false});
  }
}

}  // namespace

// Height is dropped, so callers add their own. A place 1000 east of the centre lands 1000 * kScale
// from kMapCentre.x. The centre is worked out on each call, so a new city that widens the bounds
// shifts the whole map.
glm::vec3 toMap(const World& world, const glm::vec3& place) {
  const glm::vec3 centre = worldCentre(world);
  return {kMapCentre.x + (place.x - centre.x) * kScale, 0.0f,
          kMapCentre.z + (place.z - centre.z) * kScale};
}

namespace detail {

void addMenuMap(Build& build) {
  lh::GameObject& assets = topLevel(build.scene, "Assets");
  lh::GameObject& root = child(assets, "MenuNavigation");
  // Only the root is switched off here; the route lines, pin flags and tractor have their own
  // switches and stay hidden when the root is shown.
  root.setActive(false);
  build.result.menuNavigation = &root;
  addBackdrop(build, root);
  addNavs(build, root);
  addPins(build, root);
  lh::GameObject& tractor = root.addChild("Tractor");
  tractor.layer(layers::MenuMap);
  tractor.addComponent<lh::SplineFollower>();
  addTractorMarker(build, tractor);
  tractor.setActive(false);
  addCameraRig(build, root);
}

}  // namespace detail

}  // namespace lh::world
