#pragma once
// The real scene "Main" started from a saved state with a job held (a curtain-sider from Berlin
// to Leipzig), headless: the fixture of the hitching and delivery tests.
#include "app/Platform.h"
#include "app/Registration.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/math/Angles.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lh::jobs::testing {

class HeldJobScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::app::registerAllComponents();
    lh::world::layers::define();
    lh::truck::installDrivingCameraViews();
  }
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::Input::reset();
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::FirstRun(false);  // no guide in the way
    platform = lh::app::Platform::open({lh::app::RunMode::Headless, 640, 360});
    ASSERT_TRUE(platform);
  }
  void TearDown() override {
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
    platform.reset();
    lh::resources::releaseUnused();
  }
  // Holds the job in the saved state. With no saved position the truck starts on Berlin's truck
  // spot, in front of the trailer's and facing away from it, ready to back up.
  static void holdJob(bool coupled) {
    state::Prefs::Transaction job;
    state::Prefs::Job::JobID(7);
    state::Prefs::Job::Name("CurtainSide");
    state::Prefs::Job::From("Berlin");
    state::Prefs::Job::To("Leipzig");
    state::Prefs::Job::Reward(3000);
    state::Prefs::Job::Km(190);
    state::Prefs::CurrentCity("Berlin");
    state::Prefs::IsTrailerContacted(coupled);
  }
  void start() {
    lh::scenes::load("Main");
    frames(30);
  }

 public:
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
  }
  static lh::GameObject* find(const std::string& path) { return lh::find(path); }
  template <class T>
  static T* at(const std::string& path) {
    lh::GameObject* object = find(path);
    return object ? object->getComponent<T>() : nullptr;
  }
  static lh::GameObject* trailer() { return lh::Engine::instance().scene().findWithTag("Trailer"); }
  static lh::VehicleController* controller() {
    for (lh::VehicleController* vehicle :
         lh::Engine::instance().scene().findObjectsOfType<lh::VehicleController>()) {
      if (!vehicle->AIController) return vehicle;
    }
    return nullptr;
  }
  static lh::GameObject& truck() { return controller()->gameObject(); }
  static glm::vec3 connectPoint(const lh::GameObject& vehicle) {
    return vehicle.find("Static/ConnectPoint")->transform().position();
  }

 protected:
  std::unique_ptr<lh::app::Platform> platform;
};

}  // namespace lh::jobs::testing
