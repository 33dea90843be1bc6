#pragma once
// The driving scene as far as the cameras see it: a main camera with its Camera and
// VehicleCamera (the driving views installed), a truck copied from the real "Truck/Renault"
// resource, a trailer tagged "Trailer", the dashboard objects the cab view lays out, the orbit
// area, the sun and the weather's sound. Headless (null renderer, no sound device), fixed
// frame time, seeded randomness.
#include <memory>
#include <string>
#include "app/Registration.h"

#include <gtest/gtest.h>

#include "drive/Init.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Angles.h"
#include "platform/math/Scalar.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"
#include "truck/cameras/CabViewLinks.h"
#include "truck/cameras/CameraAttachTo.h"
#include "truck/cameras/CameraInput.h"
#include "truck/cameras/CameraLookAt.h"
#include "truck/cameras/CameraMouseOrbit.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/cameras/MirrorCamera.h"
#include "truck/controls/DashboardInputs.h"

namespace lh::truck {

namespace camrig {

using namespace lh;

constexpr double kFrame = 1.0 / 60.0;

class DrivingScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lh::app::registerAllComponents(); }

  void SetUp() override {
    // A table of cases runs TearDown and SetUp again on the same fixture: no stale pointers.
    truck = trailer = nullptr;
    camera = nullptr;
    controller = nullptr;
    dashboardInputs = nullptr;
    init = nullptr;
    orbitArea = nullptr;
    sun = nullptr;
    weather = nullptr;
    Engine::instance().reset();
    Input::reset();
    Random::seed(7);
    PreferenceStore::openCurrent(":memory:");
    paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    renderer = std::make_unique<Renderer>(makeNullDevice());
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
    CabViewLinks::reset();
    developmentEnvironment() = false;
    installDrivingCameraViews();
  }

  void TearDown() override {
    Engine::instance().reset();
    resources::releaseUnused();
    system.reset();
    clearRenderContent();
    VehicleCamera::viewFactory() = nullptr;
    CabViewLinks::reset();
    Input::reset();
  }

  Scene& scene() { return Engine::instance().scene(); }

  // The truck from its resource, standing at the origin facing +z.
  GameObject& addTruck(const std::string& name = "Renault") {
    truck = resources::instantiate("Truck/" + name);
    if (!truck) throw std::runtime_error("Truck/" + name + " did not load");
    return *truck;
  }

  // A trailer as the cameras see it: tagged "Trailer" with its MinDistance, a chassis holding
  // a shadow, and wheel models.
  GameObject& addTrailer(int minDistance, float yaw = 0) {
    GameObject& t = scene().createObject("Trailer");
    t.tag("Trailer");
    t.transform().setPositionAndRotation({0, 0, -8}, math::fromEuler(0, yaw, 0));
    t.addComponent<VehicleTrailer>().MinDistance = minDistance;
    GameObject& chassis = t.addChild("Chassis");
    chassis.addChild("Body").addChild("Hidden").setActive(false);
    chassis.addChild("Shadow");
    t.addChild("Wheel Models").addChild("Axle");
    t.setLayerRecursively(vehicleLayer());
    trailer = &t;
    return t;
  }

  // The scene objects the cab view touches outside the truck, the dashboard from its resource.
  void addDashboard() {
    GameObject& ui = scene().createObject("UI");
    GameObject* dashboard = resources::instantiate("UI/DashBoard", &ui);
    if (!dashboard) throw std::runtime_error("UI/DashBoard did not load");
    dashboard->name("DashBoard");  // as the scene holds it
    // Only its fields matter here: its gauge routines stay off.
    dashboardInputs = dashboard->getComponent<DashboardInputs>();
    dashboardInputs->enabled(false);
    dashboard->find("InCam")->setActive(false);
    ui.addChild("NavMask");
    orbitArea = &ui.addChild("OrBitArea").addComponent<HoldButton>();
    GameObject& assets = scene().createObject("Assets");
    sun = &assets.addChild("Sky Dome").addChild("Light").addComponent<Light>();
    weather = &assets.addChild("Weather").addComponent<AudioSource>();
    weather->mute = true;
  }

  // The main camera, its controller following the truck, left disabled as the scene has it;
  // with Init, the truck is the one Init copies from "Truck/" + CurrentTruck.
  VehicleCamera& addCamera(bool withInit = false, std::uint32_t cullingMask = kAllLayers) {
    GameObject& object = scene().createObject("Main Camera");
    object.tag("MainCamera");
    object.setActive(false);
    camera = &object.addComponent<Camera>();
    camera->cullingMask = cullingMask;
    controller = &object.addComponent<VehicleCamera>();
    controller->target = truck;
    controller->enabled(false);
    if (withInit) {
      // The driving-scene controller copies the truck itself; it is not updated here, only its
      // flags matter.
      state::Prefs::FirstRun(false);
      state::Prefs::CurrentTruck("Renault");
      scene().createObject("Truck");
      init = &object.addComponent<drive::Init>();
    }
    object.setActive(true);
    if (init) {
      init->enabled(false);
      truck = init->truck.get();
      controller->target = truck;
    }
    return *controller;
  }

  // Runs frames; `each` runs before each frame, after the input of the last one has aged.
  template <class Each>
  void run(int frames, Each&& each, double frameTime = kFrame) {
    for (int i = 0; i < frames; ++i) {
      Input::beginFrame();
      each(i);
      Engine::instance().frame(frameTime);
    }
  }
  void run(int frames, double frameTime = kFrame) {
    run(
        frames, [](int) {}, frameTime);
  }

  CameraMouseOrbit& orbit() { return *controller->viewAs<CameraMouseOrbit>(1); }
  CameraAttachTo& cab() { return *controller->viewAs<CameraAttachTo>(0); }
  CameraLookAt& trackside() { return *controller->viewAs<CameraLookAt>(2); }
  Transform& cameraTransform() { return camera->gameObject().transform(); }

  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
  GameObject* truck = nullptr;
  GameObject* trailer = nullptr;
  Camera* camera = nullptr;
  VehicleCamera* controller = nullptr;
  DashboardInputs* dashboardInputs = nullptr;
  drive::Init* init = nullptr;
  HoldButton* orbitArea = nullptr;
  Light* sun = nullptr;
  AudioSource* weather = nullptr;
};

}  // namespace camrig

}  // namespace lh::truck
