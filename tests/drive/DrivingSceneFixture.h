#pragma once
// The small driving scene "Drive" of the test fixtures, shared by the tests of the controller
// Init and of the parts it hands its duties to.
#include "Registration.h"

#include "drive/Init.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace lh::drive::testing {

// The driving scene on a small fixture: a truck and trailer model, spawn spots, the dashboard
// pieces the controller touches. Headless, fixed frame time, a fresh store each test.
class DrivingScene : public ::testing::Test {
 protected:
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::paths::setAssetsFolder(LONGHAUL_TEST_FIXTURES "/drive");
    lh::PreferenceStore::openCurrent(":memory:");
    lh::clock::setFixedTime({2026, 12, 24, 8, 30, 0});
    registerDrivingSceneComponents();
    renderer = std::make_unique<lh::Renderer>(lh::makeNullDevice());
    physics = std::make_unique<lh::PhysicsSystem>();
    render = std::make_unique<lh::RenderSystem>(*renderer, [] { return glm::ivec2(640, 360); });
  }
  void TearDown() override {
    lh::Engine::instance().reset();
    render.reset();
    physics.reset();
    lh::resources::releaseUnused();
    lh::clock::clearFixedTime();
    lh::paths::setAssetsFolder("");
  }
  Init& start() {
    lh::scenes::load("Drive");
    Init* init = Init::current();
    EXPECT_NE(init, nullptr);
    return *init;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) lh::Engine::instance().frame(1.0 / 60);
  }
  std::unique_ptr<lh::Renderer> renderer;
  std::unique_ptr<lh::PhysicsSystem> physics;
  std::unique_ptr<lh::RenderSystem> render;
};

}  // namespace lh::drive::testing
