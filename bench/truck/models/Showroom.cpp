// Renders every truck and trailer model in a small showroom (ground, sun, camera) and writes one
// PNG each, plus the trucks wearing their accessories as the placement tables seat them, and a
// line-up of all seven cabs. A quick look at the models without the game.
//   SDL_VIDEODRIVER=offscreen truck_showroom OUTDIR [width height]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "app/Registration.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PictureRig.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "state/Custom.h"
#include "truck/models/Accessories.h"
#include "truck/models/CardPicture.h"
#include "truck/models/Designs.h"

namespace {

using namespace lh;

// Every showroom picture is taken in a fresh scene: main's shoot lambda loads an empty one, stage
// adds ground, sun and camera from a Shot, a callback places and dresses the models, and capture
// runs one frame and writes the PNG. The card pictures at the end differ: they share one staged
// scene and come from renderCardPicture as textures that are read back and destroyed. A failed
// picture does not stop the run. Write failures gather in main's ok and models that could not be
// made in modelMissing, and either one makes the exit code 1.
struct Shot {
  glm::vec3 eye;
  glm::vec3 target;
  float fov = 38.0f;
};

void stage(Scene& scene, const Shot& shot) {
  GameObject& ground = scene.createObject("Ground");
  MeshRenderer& floor = ground.addComponent<MeshRenderer>();
  floor.mesh = meshFromDescription({{"shape", "plane"}, {"size", {200, 200}}});
  floor.sharedMaterials = {
      materialFromDescription({{"shader", "Standard"},
                               {"colors", {{"_Color", {0.46f, 0.47f, 0.46f, 1}}}},
                               {"floats", {{"_Glossiness", 0.2}}}})};
  GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({48, -35, 0});
  Light& light = sun.addComponent<Light>();
  light.shadows = ShadowMode::Soft;
  light.intensity = 1.25f;
  // The cab views look this object up by the name "Camera" to move it to the driver's seat, so the
  // name here and the one there must stay the same.
  GameObject& eye = scene.createObject("Camera");
  eye.tag("MainCamera");
  eye.transform().setPosition(shot.eye);
  // The eye and target must differ, or normalize divides by zero, and the view must not run
  // straight up or down, where the up vector gives no sideways direction.
  eye.transform().setRotation(
      glm::quatLookAtLH(glm::normalize(shot.target - shot.eye), glm::vec3(0, 1, 0)));
  Camera& camera = eye.addComponent<Camera>();
  camera.fieldOfView = shot.fov;
  camera.farClipPlane = 400.0f;
  camera.clearFlags = ClearMode::Color;
  camera.backgroundColor = {0.62f, 0.72f, 0.83f, 1};
}

// Paints a truck as the driving scene does: the colour texture in the detail slot of the cab
// and body materials ("Grey" leaves them bare).
void paint(GameObject& truck, const std::string& colour) {
  for (const char* path : {"Chassis/Head", "Chassis/Body"}) {
    MeshRenderer* renderer = truck.find(path)->getComponent<MeshRenderer>();
    // This edits the shared material itself, not a copy for this truck. "Grey" therefore writes an
    // empty handle instead of skipping the call, which clears a colour that an earlier call left
    // in the slot.
    MaterialDesc* material =
        RenderSystem::current()->renderer().material(renderer->sharedMaterial());
    material->setTexture("_DetailAlbedoMap", colour == "Grey"
                                                 ? TextureHandle{}
                                                 : textureResource("Truck/Colors/" + colour));
  }
}

// Hangs accessory number `item` under the truck's holder for that slot, then seats it from the
// slot's table. The top holder belongs to the cab head, the other two to the chassis. Rows are
// matched by the truck's object name, so the truck must come from place(), which names it as the
// table does.
void fit(GameObject& truck, lh::truck::Slot slot, int item) {
  const char* holderPath = slot == lh::truck::Slot::Top      ? "Chassis/Head/Upgrade/Top"
                           : slot == lh::truck::Slot::Middle ? "Chassis/Upgrade/Middle"
                                                             : "Chassis/Upgrade/Bottom";
  GameObject* holder = truck.find(holderPath);
  GameObject* copy = resources::instantiate(
      "Truck/Upgrade/" + std::string(lh::truck::slotName(slot)) + "/" + std::to_string(item),
      holder);
  // The loop runs on after a match, so the last matching row wins. With no matching row the
  // accessory keeps the pose it was instantiated with.
  for (const lh::state::Custom::UpgradePos& row : lh::truck::slotRows(slot)) {
    if (row.truck != truck.name() || row.item != item) continue;
    copy->transform().setLocalPosition(row.pos);
    copy->transform().setLocalRotation(lh::truck::eulerRotation(row.rot));
    copy->transform().setLocalScale(row.scale);
  }
  // The Light child is optional; an accessory without one is left as it is.
  if (GameObject* light = copy->find("Light")) light->setActive(true);
}

// Advances the engine by zero seconds, so the picture shows the scene as it was set up, with no
// time passed. The file name is printed only once both the read-back and the write have succeeded.
bool capture(Renderer& renderer, const std::string& file) {
  Engine::instance().frame(0.0);
  Image image;
  if (!renderer.readFrame(image) || !writePng(file, image)) return false;
  std::printf("%s\n", file.c_str());
  return true;
}

// Set by place() and never cleared. The callbacks that fill a scene return nothing, and a scene
// without its model still renders and writes a valid PNG, so ok alone would not notice the loss.
bool modelMissing = false;

// Position and yaw go on a parent "Spot" object, which leaves the model's own root transform
// untouched. Returns null when the model cannot be instantiated, so callers that use the result
// must check it.
GameObject* place(Scene& scene, const std::string& resource, glm::vec3 at, float yaw) {
  GameObject& spot = scene.createObject("Spot");
  spot.transform().setPosition(at);
  spot.transform().setEulerAngles({0, yaw, 0});
  GameObject* model = resources::instantiate(resource, &spot);
  // Keeps what follows the first slash: "Truck/Volvo" becomes "Volvo", the name fit() compares.
  // For "ParkSpot" find returns npos, npos + 1 wraps round to 0, and the whole name is kept.
  if (model) model->name(resource.substr(resource.find('/') + 1));
  modelMissing |= model == nullptr;
  return model;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: truck_showroom OUTDIR [width height]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  // A size counts only when both numbers are given; a width alone still yields 960 by 600.
  const glm::ivec2 size(argc > 3 ? std::atoi(argv[2]) : 960, argc > 3 ? std::atoi(argv[3]) : 600);
  paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  lh::app::registerAllComponents();

  auto rig = lh::PictureRig::open(size, 6);
  if (!rig) return 1;
  lh::Renderer& renderer = *rig->renderer;
  renderer.settings().ambientIntensity = 1.1f;

  // stage must run before fill, because the cab views' fill changes the camera that stage creates.
  auto shoot = [&](const std::string& file, const Shot& shot, auto&& fill) {
    Engine::instance().loadScene(std::make_unique<Scene>());
    Scene& scene = Engine::instance().scene();
    stage(scene, shot);
    fill(scene);
    return capture(renderer, (out / file).string());
  };
  // Results are joined with &=, which does not short-circuit as && would, so the remaining
  // pictures are still made after one has failed.
  bool ok = true;
  const Shot truckShot{{7.0f, 3.4f, 9.0f}, {0.0f, 1.7f, 0.2f}};
  for (const lh::truck::TruckDesign& d : lh::truck::truckDesigns()) {
    ok &= shoot("Truck_" + d.name + ".png", truckShot, [&](Scene& scene) {
      if (GameObject* truck = place(scene, "Truck/" + d.name, {0, 0, 0}, 0))
        paint(*truck, d.showroomColor);
    });
    ok &= shoot("Truck_" + d.name + "_rear.png", Shot{{-7.5f, 4.5f, -8.5f}, {0.0f, 1.4f, -0.5f}},
                [&](Scene& scene) {
                  if (GameObject* truck = place(scene, "Truck/" + d.name, {0, 0, 0}, 0))
                    paint(*truck, d.showroomColor);
                });
    // Top accessories are fitted for items 1 and 2 only, and middle item 3 only on the Volvo and
    // the Renault. In set 3 those two trucks wear a middle and a bottom item, and the others just
    // the bottom one.
    for (int set = 1; set <= 3; ++set) {
      ok &= shoot("Truck_" + d.name + "_items" + std::to_string(set) + ".png", truckShot,
                  [&](Scene& scene) {
                    GameObject* truck = place(scene, "Truck/" + d.name, {0, 0, 0}, 0);
                    if (!truck) return;
                    paint(*truck, d.showroomColor);
                    if (set <= 2) fit(*truck, lh::truck::Slot::Top, set);
                    if (set <= 2 || d.name == "Volvo" || d.name == "Renault")
                      fit(*truck, lh::truck::Slot::Middle, set);
                    fit(*truck, lh::truck::Slot::Bottom, set);
                  });
    }
  }
  ok &= shoot("Trucks_lineup.png", Shot{{0.0f, 4.0f, 26.0f}, {0.0f, 1.6f, 0.0f}, 46.0f},
              [&](Scene& scene) {
                // Seven trucks 3.5 m apart run from -10.5 to -10.5 + 6 * 3.5 = 10.5, centred on
                // the camera's x of 0. Another number of trucks needs another start. A missing
                // model leaves its gap, as x moves on regardless.
                float x = -10.5f;
                for (const lh::truck::TruckDesign& d : lh::truck::truckDesigns()) {
                  if (GameObject* truck = place(scene, "Truck/" + d.name, {x, 0, 0}, 0))
                    paint(*truck, d.showroomColor);
                  x += 3.5f;
                }
              });
  const Shot trailerShot{{15.0f, 6.0f, 15.0f}, {0.0f, 1.8f, -0.5f}, 42.0f};
  for (const lh::truck::TrailerDesign& d : lh::truck::trailerDesigns()) {
    std::string file = "Trailer_" + d.name + ".png";
    // Spaces are dropped from the file name only; the resource path below needs the design's name
    // unchanged.
    std::erase(file, ' ');
    ok &= shoot(file, trailerShot, [&](Scene& scene) {
      place(scene, "Trailer/" + d.name, {0, 0, 0}, 0);
    });
  }
  ok &= shoot("Coupled.png", Shot{{16.0f, 6.5f, 12.0f}, {0.0f, 1.8f, -4.0f}, 44.0f},
              [&](Scene& scene) {
                GameObject* truck = place(scene, "Truck/Volvo", {0, 0, 0}, 0);
                if (!truck) return;
                paint(*truck, "Green");
                // The hitch formula: the trailer goes to the truck's hitch point plus its own,
                // turned back.
                const glm::vec3 p = truck->find("Static/ConnectPoint")->transform().position();
                const GameObject* model = resources::require("Trailer/CurtainSide").get();
                // Example along z: with the truck's point at -3 and the trailer's at 4, the
                // trailer's origin goes to -3 - 4 = -7, and its point lands on -7 + 4 = -3. This
                // holds because both stand at yaw 0. The sideways offset l.x is not used.
                const glm::vec3 l = model->find("Static/ConnectPoint")->transform().localPosition();
                GameObject* trailer =
                    place(scene, "Trailer/CurtainSide", p + glm::vec3(0, std::abs(l.y), -l.z), 0);
                if (trailer) trailer->find("Static")->setActive(false);
                truck->find("Static")->setActive(false);
              });
  // The driver's view: the outer body's layer left out, the interior shown, as the cab view does.
  for (const char* name : {"Renault", "Scania"}) {
    ok &= shoot(std::string("Cab_") + name + ".png", truckShot, [&](Scene& scene) {
      GameObject* truck = place(scene, std::string("Truck/") + name, {0, 0, 0}, 0);
      if (!truck) return;
      truck->find("Chassis/Head/Interior")->setActive(true);
      GameObject* eye = scene.root().find("Camera");
      const Transform& seat = truck->find("CameraPos/1")->transform();
      // Replaces the pose stage gave the camera, so truckShot is only a starting value here.
      eye->transform().setPositionAndRotation(seat.position(), seat.rotation());
      Camera* camera = eye->getComponent<Camera>();
      camera->fieldOfView = 60.0f;
      // A near plane at 5 cm keeps the parts of the cab close to the driver's eye from being cut
      // away.
      camera->nearClipPlane = 0.05f;
      camera->cullingMask = kAllLayers & ~(1u << lh::truck::kVehicleLayer);
    });
  }
  ok &= shoot("ParkSpot.png", Shot{{9.0f, 9.0f, -14.0f}, {0.0f, 0.0f, 0.0f}, 50.0f},
              [&](Scene& scene) {
                place(scene, "ParkSpot", {0, 0, 0}, 0);
              });
  // Card pictures as the garage makes them at run time.
  Engine::instance().loadScene(std::make_unique<Scene>());
  stage(Engine::instance().scene(), truckShot);
  // The texture is this lambda's to destroy, and that happens whether or not reading and writing
  // worked. An empty handle skips both and counts as a failure.
  auto card = [&](const std::string& resource, const std::string& file) {
    const TextureHandle texture = lh::truck::renderCardPicture(resource);
    Image image;
    const bool written =
        texture && renderer.readTexture(texture, image) && writePng((out / file).string(), image);
    if (written) std::printf("%s\n", (out / file).string().c_str());
    renderer.destroyTexture(texture);
    return written;
  };
  for (const lh::truck::TruckDesign& d : lh::truck::truckDesigns())
    ok &= card("Truck/" + d.name, "Card_" + d.name + ".png");
  for (const lh::truck::TrailerDesign& d : lh::truck::trailerDesigns()) {
    std::string file = "Card_" + d.name + ".png";
    std::erase(file, ' ');
    ok &= card("Trailer/" + d.name, file);
  }
  // The scene goes before the renderer and window it draws with.
  Engine::instance().frame(0.0);
  Engine::instance().reset();
  return ok && !modelMissing ? 0 : 1;
}
