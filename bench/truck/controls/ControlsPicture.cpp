// Renders the game's dashboard and on-screen controls over a small road scene and writes one
// PNG per state of a drive: a quick look at the UI without the whole game.
//   SDL_VIDEODRIVER=offscreen controls_picture [folder] [width height]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PictureRig.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/sky/SkyCycle.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/controls/ControlsComponents.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/MobileButtons.h"

namespace {

// Takes one picture for each entry in a table of driving states. For each entry main starts a new
// scene, an empty settings store and cleared input, writes the settings, and only then builds the
// truck and the UI that read them. One frame runs before the entry's own function changes the
// truck or presses buttons, and the entry's number of frames follows before the picture is read.
// The window, renderer, audio and UI system are shared by all the entries.
lh::GameObject& solid(lh::Scene& scene, const char* name, const char* mesh, glm::vec3 at,
                      glm::vec4 colour) {
  lh::GameObject& object = scene.createObject(name);
  object.transform().setPosition(at);
  lh::MeshRenderer& renderer = object.addComponent<lh::MeshRenderer>();
  renderer.mesh = lh::meshFromDescription(nlohmann::json::parse(mesh));
  nlohmann::json material = {{"shader", "Standard"},
                             {"colors", {{"_Color", {colour.r, colour.g, colour.b, colour.a}}}}};
  renderer.sharedMaterials = {lh::materialFromDescription(material)};
  return object;
}

// Builds what the controls need around them and returns the truck's controller, through which the
// states set speed, revs and gear.
lh::VehicleController& buildScene(lh::Scene& scene) {
  lh::GameObject& camera = scene.createObject("Main Camera");
  camera.tag("MainCamera");
  camera.transform().setPosition({0, 4.2f, -11});
  // Tilted 12 degrees down from 4.2 m up and 11 m back, the line of sight drops about 2.3 m on its
  // way to the truck and meets it at 1.9 m, near the middle of its 3.2 m height.
  camera.transform().setEulerAngles({12, 0, 0});
  camera.addComponent<lh::Camera>().fieldOfView = 60;
  lh::GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({40, 30, 0});
  sun.addComponent<lh::Light>();
  scene.createObject("Sky").addComponent<lh::SkyCycle>();
  solid(scene, "Ground", R"({"shape": "plane", "size": [400, 400]})", {0, 0, 0},
        {0.36f, 0.5f, 0.3f, 1});
  // Raised 2 cm, because two planes at the same height would flicker through each other.
  solid(scene, "Road", R"({"shape": "plane", "size": [9, 400]})", {0, 0.02f, 0},
        {0.2f, 0.2f, 0.22f, 1});
  lh::GameObject& truck = solid(scene, "Renault", R"({"shape": "box", "size": [2.5, 3.2, 6]})",
                                {0, 1.6f, 0}, {0.8f, 0.15f, 0.12f, 1});
  truck.tag("Player");
  // The lamps are bare named objects without meshes, all off at first, so switching one on adds
  // nothing visible by itself.
  lh::GameObject& lights = truck.addChild("Chassis").addChild("Lights");
  for (const char* lamp : {"Brake", "IndicatorLeft", "IndicatorRight", "Reverse", "HeadLight"})
    lights.addChild(lamp).setActive(false);
  lh::VehicleController& controller = truck.addComponent<lh::VehicleController>();
  controller.engineSound = false;
  controller.engineRunning = true;
  return controller;
}

// Puts copies of the panels under one canvas, so what a state does to a panel does not reach the
// loaded resource or the next state. The states look panels up by paths such as "UI/DashBoard", so
// the canvas object has to keep the name UI.
void buildUi(lh::Scene& scene) {
  lh::GameObject& canvas = scene.createObject("UI");
  canvas.addComponent<lh::RectTransform>();
  canvas.addComponent<lh::Canvas>();
  for (const char* name : {"UI/DashBoard", "UI/Controls", "UI/OtherButtons", "UI/StartEngine"}) {
    scene.adopt(lh::copyTree(*lh::resources::require(name)), &canvas);
  }
}

// One picture: name goes into the file name, controller and fuel are stored as settings before the
// scene is built, and frames counts those run after set.
struct State {
  const char* name;
  int controller;
  float fuel;
  int frames;
  std::function<void(lh::VehicleController&, lh::Scene&)> set;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  // Both numbers or neither: a width without a height is ignored.
  const glm::ivec2 size(argc > 3 ? std::atoi(argv[2]) : 1280, argc > 3 ? std::atoi(argv[3]) : 720);
  const char* assets = std::getenv("LONGHAUL_ASSETS");
  // The environment variable wins over the folder built into the program.
  lh::paths::setAssetsFolder(assets ? assets : LONGHAUL_ASSETS_DIR);
  auto rig = lh::PictureRig::open(size, 4);
  if (!rig) return 1;
  auto& window = rig->window;
  lh::Renderer& renderer = *rig->renderer;
  // The null backend needs no sound device. Audio and UI are declared after the rig and so are
  // destroyed before the renderer that the UI points to.
  lh::AudioSystem audio(lh::AudioBackendChoice::Null);
  lh::UiSystem ui(&renderer);
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  // Registered before the loop, since the panels and scenes built there use these component types.
  lh::registerRenderComponents(registry);
  lh::registerAudioComponents(registry);
  lh::registerSkyComponents(registry);
  lh::registerUiComponents();
  lh::registerVehicleComponents();
  lh::truck::registerTruckControlsComponents();
  // Uses the size the window really got in pixels, which can differ from the size asked for on
  // high-density displays.
  lh::Screen::size(window->drawableSize().x, window->drawableSize().y);

  const State states[] = {
      {"start", 2, 0.8f, 3,
       [](lh::VehicleController&, lh::Scene& scene) {
         scene.find("UI/StartEngine")->setActive(true);
       }},
      {"drive", 0, 0.62f, 90,
       [](lh::VehicleController& truck, lh::Scene& scene) {
         truck.speed = 72;
         truck.engineRPM = 1450;
         // Gears count from zero, so 4 is the fifth.
         truck.currentGear = 4;
         auto& buttons = *scene.find("UI/DashBoard")->getComponent<lh::truck::DashboardButtons>();
         buttons.OnClick("LeftIndicator");
         buttons.OnClick("Headlight");
         // The key is never released here, so it stays held for all 90 frames; the reset at the
         // start of the next state lets it go.
         lh::Input::keyChange("W", true);
       }},
      {"tilt-reverse", 1, 0.45f, 40,
       [](lh::VehicleController& truck, lh::Scene& scene) {
         truck.speed = 6;
         truck.engineRPM = 900;
         auto& buttons = *scene.find("UI/DashBoard")->getComponent<lh::truck::DashboardButtons>();
         buttons.OnClick("Gear");
         buttons.OnClick("OtherButtons");
         buttons.OnClick("HazardLights");
         buttons.OnClick("Camera");
       }},
      {"wheel-lowfuel", 2, 0.25f, 360,
       [](lh::VehicleController& truck, lh::Scene&) {
         truck.speed = 104;
         truck.engineRPM = 2150;
         truck.currentGear = 6;
       }},
      {"runout", 0, 0.005f, 360, [](lh::VehicleController&, lh::Scene&) {}},
  };
  int failures = 0;
  for (const State& state : states) {
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>(state.name));
    // A new store for each state, so no setting carries over. It has to be opened before the Prefs
    // calls below, which would otherwise write to the previous one.
    lh::PreferenceStore::openCurrent(":memory:");
    lh::Input::reset();
    lh::state::Prefs::Controller(state.controller);
    lh::state::Prefs::Fuel(state.fuel);
    lh::state::Prefs::TruckDamage(0.83f);
    lh::Scene& scene = lh::Engine::instance().scene();
    lh::VehicleController& truck = buildScene(scene);
    buildUi(scene);
    // Gives the new components a first frame, so that set works on a dashboard that is already
    // running.
    lh::Engine::instance().frame(1.0 / 60);
    state.set(truck, scene);
    // At 1/60 s each, the 360 frames of the longer states are 6 s, and the 90 of "drive" are 1.5
    // s.
    for (int i = 0; i < state.frames; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
    lh::Image image;
    const std::string file = folder + "/controls-" + state.name + ".png";
    // A failed picture is counted and the loop goes on; any failure makes the exit code 1.
    if (!renderer.readFrame(image) || !lh::writePng(file, image)) ++failures;
    std::printf("%s\n", file.c_str());
  }
  // The engine outlives main's local objects, so the last scene is replaced by an empty one, and a
  // frame run, while the renderer, audio and UI still exist.
  lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
  lh::Engine::instance().frame(1.0 / 60);
  return failures == 0 ? 0 : 1;
}
