// Pictures of the driving views on a strip of road: the cab view looking ahead and to each
// mirror, the orbit view behind a truck with its trailer, and the trackside view. A quick look
// at the cameras and mirrors without the whole game.
//   SDL_VIDEODRIVER=offscreen driving_camera_shots OUTDIR [width height]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "app/Registration.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/math/Angles.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PictureRig.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"
#include "truck/cameras/CameraAttachTo.h"
#include "truck/cameras/CameraMouseOrbit.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/cameras/MirrorCamera.h"

namespace {

using namespace lh;
using nlohmann::json;

// Builds a small world from JSON mesh and material descriptions, places a truck and trailer in it,
// and steps the engine between pictures so that the cameras can move to their new aims. One camera
// object serves all the driving views: main switches its VehicleCamera to a view, adjusts that
// view, runs some frames and reads the result back. The mirrors draw into textures of their own,
// which are read separately. Settings, component types and views have to be in place before the
// truck and camera are created.
MaterialHandle colour(glm::vec4 c, float gloss = 0.2f) {
  return materialFromDescription({{"shader", "Standard"},
                                  {"colors", {{"_Color", {c.r, c.g, c.b, c.a}}}},
                                  {"floats", {{"_Glossiness", gloss}}}});
}

void solid(Scene& scene, const std::string& name, const json& mesh, glm::vec3 at,
           MaterialHandle material, float yaw = 0) {
  GameObject& object = scene.createObject(name);
  object.transform().setPositionAndRotation(at, math::fromEuler(0, yaw, 0));
  MeshRenderer& renderer = object.addComponent<MeshRenderer>();
  renderer.mesh = meshFromDescription(mesh);
  renderer.sharedMaterials = {material};
}

json box(glm::vec3 size) { return {{"shape", "box"}, {"size", {size.x, size.y, size.z}}}; }

// A straight road through fields with houses, trees and a few cars, so every view and every
// mirror has something to show.
void road(Scene& scene) {
  solid(scene, "Ground", {{"shape", "plane"}, {"size", {1200, 1200}}}, {0, 0, 0},
        colour({0.42f, 0.55f, 0.33f, 1}, 0.05f));
  // The slab is 0.04 m thick and centred at 0.02 m, so it lies on the ground with its top at 0.04
  // m. The painted lines, 0.02 m thick and centred at 0.05 m, start exactly there; lower ones
  // would sink into the road.
  solid(scene, "Road", box({9, 0.04f, 1200}), {0, 0.02f, 0},
        colour({0.22f, 0.22f, 0.24f, 1}, 0.1f));
  const MaterialHandle paint = colour({0.95f, 0.95f, 0.9f, 1});
  // 100 dashes, each 4 m long with an 8 m gap to the next.
  for (float z = -600; z < 600; z += 12)
    solid(scene, "Line", box({0.15f, 0.02f, 4}), {0, 0.05f, z}, paint);
  const glm::vec4 walls[] = {
      {0.85f, 0.75f, 0.6f, 1}, {0.75f, 0.45f, 0.35f, 1}, {0.8f, 0.8f, 0.82f, 1}};
  const MaterialHandle trunk = colour({0.35f, 0.25f, 0.15f, 1}),
                       leaves = colour({0.2f, 0.42f, 0.2f, 1});
  // The fixed seed gives the same houses on each run of a build, so pictures can be compared.
  RandomGenerator random(11);
  for (float z = -400; z < 400; z += 28) {
    for (float side : {-1.0f, 1.0f}) {
      const float h = random.range(4.0f, 9.0f);
      // Half the height as y puts the base on the ground. At the nearest, 16 m, the wall of an
      // unturned house is 12 m from the middle of the road, clear of the road's edge at 4.5 m and
      // the trunks at 9 m.
      solid(scene, "House", box({8, h, 10}), {side * random.range(16.0f, 24.0f), h / 2, z},
            colour(walls[random.range(0, 3)]), random.range(-10.0f, 10.0f));
      // Trees stand halfway between houses, which are 28 m apart. The crown reaches from 2.2 m to
      // 6.2 m and so covers the top of the 3 m trunk.
      solid(scene, "Trunk", {{"shape", "cylinder"}, {"radius", 0.25}, {"height", 3}},
            {side * 9, 1.5f, z + 14}, trunk);
      solid(scene, "Crown", {{"shape", "sphere"}, {"radius", 2.0}}, {side * 9, 4.2f, z + 14},
            leaves);
    }
  }
  const glm::vec4 cars[] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.8f, 1}, {0.95f, 0.8f, 0.1f, 1}};
  const float carZ[] = {-40, -70, 35};
  for (int i = 0; i < 3; ++i) {
    // The second car takes the opposite lane; 2.2 m is about the middle of each 4.5 m half of the
    // road.
    const float x = i == 1 ? -2.2f : 2.2f;
    solid(scene, "Car", box({1.8f, 1.4f, 4.2f}), {x, 0.75f, carZ[i]}, colour(cars[i], 0.7f));
  }
  GameObject& sky = scene.createObject("Assets").addChild("Sky Dome");
  GameObject& sun = sky.addChild("Light");
  sun.transform().setEulerAngles({42, 30, 0});
  sun.addComponent<Light>().shadows = ShadowMode::Soft;
}

// Returns the truck with a trailer set behind it by position alone; nothing here couples the two.
// It needs a current RenderSystem, because the paint is changed in the renderer's own material.
GameObject& truckWithTrailer() {
  GameObject& truck = *resources::instantiate("Truck/Renault");
  for (const char* path : {"Chassis/Head", "Chassis/Body"}) {
    MeshRenderer* renderer = truck.find(path)->getComponent<MeshRenderer>();
    // This edits the shared material in place, so other meshes that use the same handle change
    // colour too.
    if (MaterialDesc* material =
            RenderSystem::current()->renderer().material(renderer->sharedMaterial())) {
      material->setTexture("_DetailAlbedoMap", textureResource("Truck/Colors/Red"));
    }
  }
  // The mirrors' loop: the resource's mirror cameras do not carry it yet.
  for (const char* side : {"Sag", "Sol"}) {
    GameObject* mirror =
        truck.find(std::string("Chassis/Head/Interior/Mirror/") + side + "/Camera");
    // Added only where missing, so a mirror never carries two.
    if (mirror && !mirror->getComponent<lh::truck::MirrorCamera>())
      mirror->addComponent<lh::truck::MirrorCamera>();
  }
  GameObject& trailer = *resources::instantiate("Trailer/CurtainSide");
  trailer.tag("Trailer");
  const glm::vec3 hitch = truck.transform().transformPoint(hitchPointOf(truck));
  const glm::vec3 kingPin = trailer.find("Static/ConnectPoint")->transform().localPosition();
  // Moves the trailer so that its king pin lands on the hitch: with the hitch at z = -2 and the
  // pin at z = 5 in the trailer, the trailer goes to z = -7. Plain subtraction is enough only
  // while the trailer is unrotated and the pin's parent sits at the trailer's origin.
  trailer.transform().setPosition(hitch - kingPin);
  return truck;
}

// What a mirror camera saw last, as its own picture (before the glass flips it).
bool captureMirror(Renderer& renderer, GameObject& truck, const char* side,
                   const std::filesystem::path& file) {
  GameObject* mirror = truck.find(std::string("Chassis/Head/Interior/Mirror/") + side + "/Camera");
  Camera* camera = mirror ? mirror->getComponent<Camera>() : nullptr;
  Image image;
  // The tests run left to right, so the camera is known to exist before its texture is read.
  if (!camera || !renderer.readTexture(camera->targetTexture, image) ||
      !writePng(file.string(), image))
    return false;
  std::printf("%s\n", file.string().c_str());
  return true;
}

bool capture(Renderer& renderer, const std::filesystem::path& file) {
  Image image;
  if (!renderer.readFrame(image) || !writePng(file.string(), image)) return false;
  std::printf("%s: %d draw calls\n", file.string().c_str(), renderer.stats().drawCalls);
  return true;
}

// Time advances by a fixed 1/60 s per frame whatever the machine's speed, so 240 frames are 4 s of
// camera movement.
void frames(int count) {
  for (int i = 0; i < count; ++i) Engine::instance().frame(1.0 / 60);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: driving_camera_shots OUTDIR [width height]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  // The size counts only if both numbers are given; a width alone leaves 1280 by 720.
  const glm::ivec2 size(argc > 3 ? std::atoi(argv[2]) : 1280, argc > 3 ? std::atoi(argv[3]) : 720);
  paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  // An in-memory store keeps the settings made below out of any saved game.
  PreferenceStore::openCurrent(":memory:");
  lh::app::registerAllComponents();
  lh::truck::installDrivingCameraViews();

  auto rig = lh::PictureRig::open(size, 6);
  if (!rig) return 1;
  lh::Renderer& renderer = *rig->renderer;
  renderer.settings().ambientIntensity = 1.0f;

  Scene& scene = Engine::instance().scene();
  road(scene);
  // Set before the truck and camera exist, so components that read these settings as they start
  // find them.
  lh::state::Prefs::IsTrailerContacted(true);
  lh::state::Prefs::Shadows("On");
  GameObject& truck = truckWithTrailer();
  GameObject& eye = scene.createObject("Main Camera");
  eye.tag("MainCamera");
  // Kept inactive until the controller has its target, so that it does not start without one.
  eye.setActive(false);
  Camera& camera = eye.addComponent<Camera>();
  camera.farClipPlane = 1500;
  VehicleCamera& controller = eye.addComponent<VehicleCamera>();
  controller.target = &truck;
  eye.setActive(true);

  bool ok = true;
  controller.switchToView(1);
  frames(240);
  // With &= the capture on the right runs even after an earlier failure, so one bad picture does
  // not cost the others.
  ok &= capture(renderer, out / "orbit_trailer.png");
  // The type asked for has to match the view at that index: 0 is the cab, 1 the orbit and 2 the
  // trackside view.
  auto& orbit = *controller.viewAs<lh::truck::CameraMouseOrbit>(1);
  orbit.m_orbitX = 120;  // round to the side: the trailer's pull-back is gone
  frames(240);
  ok &= capture(renderer, out / "orbit_side.png");

  controller.switchToView(0);
  auto& cab = *controller.viewAs<lh::truck::CameraAttachTo>(0);
  for (const auto& [name, look] :
       {std::pair{"cab_ahead.png", 0.0f}, std::pair{"cab_right.png", 15.0f},
        std::pair{"cab_left.png", -7.0f}}) {
    cab.m_orbitX = look;
    frames(30);
    ok &= capture(renderer, out / name);
  }
  ok &= captureMirror(renderer, truck, "Sol", out / "mirror_left_picture.png");
  ok &= captureMirror(renderer, truck, "Sag", out / "mirror_right_picture.png");

  // Close to the left mirror, where the driver's head would be if it leant over: the glass
  // should show the road behind, upright and mirrored. The cab view stays active (it shows the
  // interior) and is given another eye point.
  GameObject& lean = scene.createObject("Lean");
  const glm::vec3 glass =
      truck.find("Chassis/Head/Interior/Mirror/Sol/Glass")->transform().position();
  // The position comes first because lookAt works out the direction from it.
  lean.transform().setPosition(glass + glm::vec3(0.3f, 0.02f, -0.6f));
  lean.transform().lookAt(glass);
  // Clears the -7 left by the last cab picture, which would turn the view away from the glass.
  cab.m_orbitX = 0;
  cab.attachTarget = &lean;
  camera.fieldOfView = 40;
  frames(10);
  ok &= capture(renderer, out / "mirror_left_closeup.png");
  // Ends the close-up's narrow angle before the trackside picture.
  camera.fieldOfView = 60;

  controller.switchToView(2);
  // At x = 6 the camera stands 1.5 m beyond the road's edge.
  eye.transform().setPosition({6, 3, 60});
  frames(60);
  ok &= capture(renderer, out / "trackside.png");
  return ok ? 0 : 1;
}
