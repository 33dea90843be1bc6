// Builds the world into a scene and renders views of it to PNG files: a city, a motorway, a
// junction, the whole map from above and the menu map. Runs without a display:
//   SDL_VIDEODRIVER=offscreen world_shots [out-folder] [width height]
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PictureRig.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "world/MenuMap.h"
#include "world/World.h"
#include "world/WorldBuilder.h"
#include "world/WorldGround.h"

#include <glm/geometric.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Renders several views of one world that is built a single time: main loads the description,
// builds it into the engine's scene and adds a sun and a camera, then shoot moves that camera
// through a table of views. Scene, camera and renderer settings carry over from one picture to the
// next, so shoot sets everything a View describes before it runs the frame. The menu map comes
// last, because it switches the main camera off and draws with its own. A rig or world that cannot
// be opened ends the run with 1, while a picture that cannot be written is reported and the run
// goes on.
struct View {
  const char* file;
  glm::vec3 eye;
  glm::vec3 target;
  float fieldOfView;
  float farClip;
  bool fog;
  bool everyRegion;  // the whole map; otherwise only the regions the camera's place loads
};

void shoot(lh::Renderer& renderer, lh::Camera& camera, const View& view,
           const std::string& folder) {
  lh::Transform& t = camera.transform();
  t.setPosition(view.eye);
  t.setRotation(lh::math::lookRotation(view.target - view.eye, {0, 1, 0}));
  camera.fieldOfView = view.fieldOfView;
  camera.farClipPlane = view.farClip;
  lh::SceneSettings& settings = renderer.settings();
  settings.fog = view.fog;
  if (view.everyRegion) {
    // The cities hang one level deeper than the other regions, so switching on the children of
    // "Map" alone would not reach them.
    for (const char* group : {"Map", "Map/Cities"}) {
      for (const auto& region : lh::Engine::instance().scene().find(group)->children())
        region->setActive(true);
    }
  } else {
    // The regions a truck standing at the view's target would have switched on.
    lh::world::showRegionsAround(lh::Engine::instance().scene(), view.target);
  }
  lh::Engine::instance().frame(1.0 / 60.0);
  lh::Image image;
  const std::string out = folder + "/" + view.file;
  if (!renderer.readFrame(image) || !lh::writePng(out, image)) {
    std::fprintf(stderr, "could not write %s\n", out.c_str());
    return;
  }
  // Read after the frame, so the counts belong to the picture just written.
  const lh::FrameStats& stats = renderer.stats();
  std::printf("%s: %d draw calls (%d shadow), %lld triangles\n", out.c_str(), stats.drawCalls,
              stats.shadowDrawCalls, static_cast<long long>(stats.triangles));
}

// Above the road surface, `side` metres to the right of the centre line.
glm::vec3 along(const lh::world::World& world, const lh::world::WorldGround& ground,
                const char* road, float relative, float side, float height) {
  // The road must exist, as the lookup is dereferenced unchecked. Crossing up with the tangent
  // gives the right-hand side: for a road running along +z, (0,1,0) x (0,0,1) = (1,0,0). The
  // sideways step is taken before onRoad, so the ground height is that of the shifted point, and
  // `height` is added on top of it.
  const lh::Spline& curve = world.spline(*world.road(road));
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), curve.tangentAt(relative)));
  return ground.onRoad(curve.positionAt(relative) + right * side) + glm::vec3(0, height, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  auto rig = lh::PictureRig::open(
      {argc > 3 ? std::atoi(argv[2]) : 1280, argc > 3 ? std::atoi(argv[3]) : 720}, 5);
  if (!rig) return 1;
  auto& window = rig->window;
  lh::Renderer& renderer = *rig->renderer;
  lh::registerRenderComponents(lh::ComponentRegistry::instance());
  lh::world::registerWorldComponents(lh::ComponentRegistry::instance());

  lh::world::WorldLoad load =
      lh::world::World::load(std::string(LONGHAUL_ASSETS_DIR) + "/world/europe.json");
  if (!load.world) {
    std::fprintf(stderr, "%s", load.message().c_str());
    return 1;
  }
  const lh::world::World& world = *load.world;
  lh::Scene& scene = lh::Engine::instance().scene();
  const lh::world::WorldBuildResult built = lh::world::buildWorld(scene, world);
  std::printf("built %zu meshes, %lld triangles\n", built.meshes,
              static_cast<long long>(built.triangles));

  lh::GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({48.0f, 35.0f, 0.0f});
  sun.addComponent<lh::Light>().shadows = lh::ShadowMode::Soft;
  lh::GameObject& eye = scene.createObject("Main Camera");
  eye.tag("MainCamera");
  lh::Camera& camera = eye.addComponent<lh::Camera>();
  camera.nearClipPlane = 0.5f;
  lh::SceneSettings& settings = renderer.settings();
  // Fog is complete at 1400 m, before the 1500 m far plane of the foggy views, so the land has
  // faded out where it is cut off. The sky's horizon and ground take the same colour to leave no
  // visible edge. The whole-map view looks down from 9000 m, where this fog would hide everything,
  // and turns it off.
  settings.fogColor = {0.74f, 0.82f, 0.9f};
  settings.fogStart = 300.0f;
  settings.fogEnd = 1400.0f;
  settings.sky.horizonColor = settings.fogColor;
  settings.sky.groundColor = settings.fogColor;
  const lh::world::WorldGround ground(world);

  const lh::world::World::City& city = *world.city("Frankfurt");
  const glm::vec3 yard = city.parkPoint.position;
  // Unit vector from the yard towards the city's position. Adding it moves a camera to the city
  // side of the yard, looking back; subtracting it, as the street view does, steps 12 m away from
  // the city.
  const glm::vec3 back = glm::normalize(city.position - yard);
  // Picked by its index, so a change in the order of the junctions moves this picture elsewhere.
  const glm::vec3 junction = world.junctions()[5].position;  // Gambach
  // The map view's target lies 1 m further along z than its eye (151 against 150). Looking exactly
  // straight down would be parallel to the up vector and leave the camera's roll undefined; the
  // small offset puts +z at the top of the picture.
  const View views[] = {
      {"world_city.png", yard + back * 260.0f + glm::vec3(80, 110, 0), yard, 55.0f, 1500.0f, true,
       false},
      {"world_city_street.png",
       ground.onRoad(city.truckSpawn.position) + glm::vec3(0, 3.2f, 0) - back * 12.0f,
       ground.onRoad(city.position) + glm::vec3(0, 2, 0), 60.0f, 1500.0f, true, false},
      {"world_motorway.png", along(world, ground, "FrankfurtWuerzburg", 0.40f, 7.0f, 3.2f),
       along(world, ground, "FrankfurtWuerzburg", 0.43f, 7.0f, 1.0f), 60.0f, 1500.0f, true, false},
      {"world_junction.png", junction + glm::vec3(-120, 90, -160), junction, 55.0f, 1500.0f, true,
       false},
      {"world_map.png", glm::vec3(250, 9000, 150), glm::vec3(250, 0, 151), 42.0f, 12000.0f, false,
       true},
  };
  for (const View& view : views) shoot(renderer, camera, view, folder);

  // The menu map, seen by its own camera (moved to the screen for the picture).
  built.menuNavigation->setActive(true);
  for (lh::GameObject* pin : {scene.find("Assets/MenuNavigation/Navs/FrankfurtVienna")})
    pin->setActive(true);
  scene.find("Assets/MenuNavigation/Canvas/Pins/Vienna/To")->setActive(true);
  lh::Camera* map =
      scene.find("Assets/MenuNavigation/NavCamPivot/NavCam/MenuNavCam")->getComponent<lh::Camera>();
  // With no target texture the map camera draws into the frame that readFrame reads back.
  map->targetTexture = {};
  map->depth = 10.0f;
  // Moves the camera's parent, so the camera keeps its own offset and tilt relative to it.
  map->transform().parent()->setLocalPosition({800.0f, -1100.0f, 0.0f});
  map->fieldOfView = 70.0f;
  // Only the menu map should be in this picture, so the main camera must be off before the frame
  // runs.
  camera.enabled(false);
  lh::Engine::instance().frame(1.0 / 60.0);
  lh::Image image;
  if (renderer.readFrame(image) && lh::writePng(folder + "/world_menu_map.png", image)) {
    std::printf("%s/world_menu_map.png\n", folder.c_str());
  }
  window->swap();
  // Empties the scene while the rig is still alive; the renderer it draws with is destroyed only
  // when main returns.
  lh::Engine::instance().reset();
  return 0;
}
