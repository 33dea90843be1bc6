#pragma once
// The game's real scene "Main" (the world built from europe.json, the real UI resources),
// headless with the null renderer, on a fresh store; frames of 1/60 s.
#include "app/Platform.h"
#include "app/Registration.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lh::menus {

class MainSceneRig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::app::registerAllComponents();
    lh::world::layers::define();
    lh::truck::installDrivingCameraViews();
  }
  void TearDown() override { endDrive(); }
  // A drive on a fresh store; `saved` writes the saved values the drive starts from. Each test
  // starts the drives it needs (loading "Main" is the slow part of these tests).
  void startDrive(const std::function<void()>& saved = {}) {
    endDrive();
    lh::Engine::instance().reset();
    lh::Time::reset();
    lh::Input::reset();
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::FirstRun(false);  // no guide in the way
    if (saved) saved();
    platform = lh::app::Platform::open({lh::app::RunMode::Headless, 640, 360});
    ASSERT_TRUE(platform);
    lh::scenes::load("Main");
    frames(30);
  }
  void endDrive() {
    if (!platform) return;
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
    platform.reset();
    lh::resources::releaseUnused();
    lh::Time::reset();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
  }
  static lh::GameObject* find(const std::string& path) { return lh::find(path); }
  static bool shown(const std::string& path) {
    const lh::GameObject* object = find(path);
    return object && object->activeInHierarchy();
  }
  template <class T>
  static T* at(const std::string& path) {
    lh::GameObject* object = find(path);
    return object ? object->getComponent<T>() : nullptr;
  }
  static lh::Renderer& renderer() { return lh::RenderSystem::current()->renderer(); }

  std::unique_ptr<lh::app::Platform> platform;
};

}  // namespace lh::menus
