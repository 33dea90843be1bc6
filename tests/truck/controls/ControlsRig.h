/*
 * Each test gets a private miniature world by declaring one DriveRig: the constructor clears the
 * process-wide state, registers the components, creates the render, audio and UI systems, then
 * builds the vehicles and the canvas, and the destructor undoes it. Tests reach objects by scene
 * path, write speed or revolutions straight into the truck, and read the result from widgets and
 * components. Touches are only queued, so nothing happens until frame() or one of the helpers
 * built on it runs. Since engine, input, settings and links are shared by the whole process, one
 * rig must be gone before the next is made.
 */
#pragma once
// A drive in miniature for the controls and the dashboard: a "UI" canvas holding copies of the
// game's own UI resources (dashboard, controls, extra buttons, start button) and a truck built
// in code with the lamps, lamp meshes and sound sources the controls look for, and optionally a
// coupled trailer with its lamps. The truck has no physics body: tests set its speed and
// revolutions. Runs headless with a null renderer and null audio, one 60 Hz frame at a time.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/ControlsComponents.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/DashboardInputs.h"
#include "truck/controls/MobileButtons.h"
#include "truck/controls/SteeringWheel.h"

namespace lh::truck {

namespace test {

// The defaults give a lone truck. The rig reads these once while it is being built, so changing
// them afterwards has no effect.
struct RigOptions {
  bool trailer = false;
  bool topAccessoryLight = false;
  int cameraViews = 3;
  int controller = 0;              // saved steering scheme (the store's default is the wheel)
  // Runs before the rig's world and canvas exist, so it may set preferences and settings but
  // cannot look up scene objects.
  std::function<void()> beforeUi;  // saved state to set before the UI wakes
};

class DriveRig {
 public:
  explicit DriveRig(const RigOptions& options = {}) {
    // Clears what an earlier test may have left in the shared state; the settings must be fresh
    // before the fixed time step is read from them below.
    lh::Engine::instance().reset();
    lh::Input::reset();
    lh::VehicleSettings::reset();
    ControlsLinks::reset();
    // A fixed seed gives each rig the same sequence of random numbers.
    lh::Random::seed(7);
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::PreferenceStore::openCurrent(":memory:");
    lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
    lh::registerRenderComponents(registry);
    lh::registerAudioComponents(registry);
    lh::registerSkyComponents(registry);
    lh::registerUiComponents();
    lh::registerVehicleComponents();
    registerTruckControlsComponents();
    lh::Time::fixedDeltaTime(lh::VehicleSettings::current().fixedTimeStep);
    // The order matters: the render system keeps to this renderer, and buildWorld later needs the
    // renderer for materials and the audio system for clips.
    renderer_ = std::make_unique<lh::Renderer>(lh::makeNullDevice());
    // A constant screen size keeps layout, and so the touch points that press() computes, the same
    // on each machine.
    render_ = std::make_unique<lh::RenderSystem>(*renderer_, [] { return glm::ivec2(1920, 1080); });
    audio_ = std::make_unique<lh::AudioSystem>(lh::AudioBackendChoice::Null);
    ui_ = std::make_unique<lh::UiSystem>();
    state::Prefs::Controller(options.controller);
    // Comes after the controller preference, so a test can override that too, and after the
    // settings reset, which would otherwise wipe its changes.
    if (options.beforeUi) options.beforeUi();
    // The world comes first so that the truck, lamps and sound sources already exist when the UI
    // components wake.
    buildWorld(options);
    buildUi();
  }
  ~DriveRig() {
    // The scene goes first, while the systems its components work with still exist; the renderer
    // outlives them all, being destroyed with the members after this body.
    lh::Engine::instance().reset();
    // The factory is global and would otherwise hand this rig's views to cameras made later.
    lh::VehicleCamera::viewFactory() = nullptr;
    lh::resources::releaseUnused();
    ui_.reset();
    audio_.reset();
    render_.reset();
    lh::Input::reset();
    lh::VehicleSettings::reset();
    ControlsLinks::reset();
    lh::Time::reset();
    lh::paths::setAssetsFolder("");
  }

  lh::Scene& scene() { return lh::Engine::instance().scene(); }
  // Throws instead of returning null, so a wrong path ends the test with the path in the message.
  lh::GameObject& at(const std::string& path) {
    lh::GameObject* found = scene().find(path);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
  }
  template <class T>
  T& component(const std::string& path) {
    T* found = at(path).getComponent<T>();
    if (!found) throw std::runtime_error("no such component at " + path);
    return *found;
  }
  MobileButtons& controls() { return component<MobileButtons>("UI/Controls"); }
  DashboardInputs& gauges() { return component<DashboardInputs>("UI/DashBoard"); }
  DashboardButtons& buttons() { return component<DashboardButtons>("UI/DashBoard"); }
  lh::Renderer& renderer() { return *renderer_; }
  glm::vec4 materialColour(lh::MaterialHandle material) {
    return renderer_->material(material)->color("_Color");
  }

  void frame() {
    // Input is advanced before the engine, so that the components see this frame's touches and
    // keys during their update.
    lh::Input::beginFrame();
    lh::Engine::instance().frame(1.0 / 60.0);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }
  // Rounds to the nearest whole frame: 0.6 s is 36 frames and 3.1 s is 186.
  void seconds(double s) { frames(int(std::lround(s * 60.0))); }
  // A display step of 0.07 s lasts five 60 Hz frames (a wait ends at the first frame past it).
  static constexpr int kFramesPerDisplayStep = 5;
  // Runs until just after the n-th display step (the first runs on the first frame).
  void displaySteps(int n) { frames((n - 1) * kFramesPerDisplayStep + 1); }

  // A finger on a widget (finger ids per widget keep several held at once).
  void press(const std::string& path, int finger) {
    // Brings the widget rectangles up to date first, as the scene may have changed since the last
    // frame.
    ui_->layout();
    const auto corners = at(path).getComponent<lh::RectTransform>()->screenCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the widget.
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // Remembered so that release() lifts the finger where it went down, even if the widget has
    // moved since.
    fingers_[finger] = centre;
    // Captures by value because the call runs later, after these locals are gone.
    lh::Input::queue([finger, centre] { lh::Input::touchDown(finger, centre); });
  }
  // Needs an earlier press() with the same finger number, which stored the point.
  void release(int finger) {
    const glm::vec2 where = fingers_[finger];
    lh::Input::queue([finger, where] { lh::Input::touchUp(finger, where); });
  }
  // Down and up get a frame each, so the widget sees a full press; a tap therefore costs two
  // frames of test time. Finger 9 is taken by this helper, so tests should hold widgets with other
  // numbers.
  void tap(const std::string& path) {
    press(path, 9);
    frame();
    release(9);
    frame();
  }

  // These four point into the scene, which owns the objects; they are valid until the engine is
  // reset. The trailer stays null unless the options ask for one.
  lh::VehicleController* truck = nullptr;
  lh::GameObject* trailer = nullptr;
  lh::SkyCycle* sky = nullptr;
  lh::VehicleCamera* camera = nullptr;

 private:
  static lh::GameObject& lamp(lh::GameObject& parent, const std::string& name,
                              lh::MaterialHandle material) {
    lh::GameObject& object = parent.addChild(name);
    object.addComponent<lh::MeshRenderer>().sharedMaterials = {material};
    // Starts dark, so a lamp found active later was switched on by the code under test.
    object.setActive(false);
    return object;
  }
  // "Chassis/Lights" with the lamps truck and trailer share; the brake lamp holds its mesh.
  lh::GameObject& lights(lh::GameObject& vehicle) {
    lh::GameObject& lights = vehicle.addChild("Chassis").addChild("Lights");
    lh::GameObject& brake = lights.addChild("Brake");
    // Truck and trailer use the same brake material handle.
    brake.addChild("Brake").addComponent<lh::MeshRenderer>().sharedMaterials = {brakeLamp_};
    brake.setActive(false);
    lamp(lights, "IndicatorLeft", glow_);
    lamp(lights, "IndicatorRight", glow_);
    lamp(lights, "Reverse", glow_);
    lamp(lights, "Markers", glow_);
    return lights;
  }
  void buildWorld(const RigOptions& options) {
    lh::MaterialDesc lamp;
    lamp.setColor("_Color", {0.7f, 0.1f, 0.1f, 0.35f});
    // Two materials from one description, so that a colour change to the brake lamp's leaves the
    // other lamps alone.
    brakeLamp_ = renderer_->createMaterial(lamp);
    glow_ = renderer_->createMaterial(lamp);

    lh::GameObject& cameraObject = scene().createObject("Main Camera");
    cameraObject.tag("MainCamera");
    // Set before the camera component is added, so it is in place when that wakes. The view count
    // is copied into the lambda, which outlives the options.
    lh::VehicleCamera::viewFactory() = [views = options.cameraViews] {
      std::vector<std::unique_ptr<lh::VehicleCameraView>> list;
      for (int i = 0; i < views; ++i) list.push_back(std::make_unique<lh::VehicleFollowView>());
      return list;
    };
    camera = &cameraObject.addComponent<lh::VehicleCamera>();
    sky = &scene().createObject("Sky").addComponent<lh::SkyCycle>();

    lh::GameObject& truckObject = scene().createObject("Renault");
    truckObject.tag("Player");
    lh::GameObject& truckLights = lights(truckObject);
    lh::GameObject& headLight = truckLights.addChild("HeadLight");
    headLight.addChild("Head").addComponent<lh::MeshRenderer>().sharedMaterials = {glow_};
    lh::Light& projector = headLight.addChild("Projector").addComponent<lh::Light>();
    projector.type = lh::LightType::Spot;
    // Switching this parent covers both the lamp mesh and the spot light beneath it.
    headLight.setActive(false);
    if (options.topAccessoryLight) {
      lh::GameObject& top =
          truckObject.find("Chassis")->addChild("Head").addChild("Upgrade").addChild("Top");
      top.addChild("1").addChild("Light").setActive(false);
    }
    lh::GameObject& sounds = truckObject.addChild("Sounds");
    for (const char* name :
         {"AirBrake", "BrakeOff", "Retarder", "Horn", "Stick", "Blinker", "Reverse"}) {
      lh::GameObject& holder = sounds.addChild(name);
      lh::AudioSource& source = holder.addComponent<lh::AudioSource>();
      // Comparing with a std::string compares the text, not the pointers. Blinker gets the tick;
      // the other holders share the horn clip.
      source.clip = audio_->clips().get(name == std::string("Blinker") ? "IndicatorTick" : "Horn");
      const std::string shownNames = "BrakeOff Stick";
      // BrakeOff and Stick are found in the list and stay active; the other five, such as Horn,
      // start inactive.
      if (shownNames.find(name) == std::string::npos) holder.setActive(false);
    }
    // Added once lamps and sounds hang under the truck, so the controller finds a complete vehicle
    // when it wakes.
    truck = &truckObject.addComponent<lh::VehicleController>();
    truck->engineRunning = true;
    if (options.trailer) {
      // The saved flag and the tagged object go together, and both are set before the UI wakes.
      state::Prefs::IsTrailerContacted(true);
      trailer = &scene().createObject("CurtainSide");
      trailer->tag("Trailer");
      lights(*trailer);
    }
  }
  void buildUi() {
    lh::GameObject& canvas = scene().createObject("UI");
    canvas.addComponent<lh::RectTransform>();
    canvas.addComponent<lh::Canvas>();
    for (const char* name :
         {"UI/DashBoard", "UI/Controls", "UI/OtherButtons", "UI/StartEngine", "UI/RepairGas"}) {
      // Works on a copy, so a test that changes widgets leaves the loaded resource as it was for
      // the next rig.
      scene().adopt(lh::copyTree(*lh::resources::require(name)), &canvas);
    }
  }

  // Declared before the render system that refers to it, so that it is destroyed after it.
  std::unique_ptr<lh::Renderer> renderer_;
  std::unique_ptr<lh::RenderSystem> render_;
  std::unique_ptr<lh::AudioSystem> audio_;
  std::unique_ptr<lh::UiSystem> ui_;
  lh::MaterialHandle brakeLamp_, glow_;
  // Last touch point of each finger, in screen coordinates.
  std::map<int, glm::vec2> fingers_;
};

}  // namespace test

}  // namespace lh::truck
