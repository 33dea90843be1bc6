// The camera controller: views initialised once, hooks in order when switching, wrapping view
// index, re-targeting, and the follow view used when the game gives no views.
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

// Drives a VehicleCamera with three named views that write each hook call into a shared log, so a
// test can compare the exact order of calls. The fixture installs a global view factory, builds an
// inactive camera aimed at a truck, and leaves the controller disabled; each test enables it and
// reads the log. A last test runs without a factory and measures where the camera ends up behind a
// driving truck. The factory captures the fixture, so it has to be cleared before the fixture
// goes.
class LoggingView : public VehicleCameraView {
 public:
  LoggingView(std::string name, std::vector<std::string>& log)
      : name_(std::move(name)), log_(log) {}
  void Initialize(GameObject&) override { log_.push_back(name_ + ":init"); }
  void OnActivate(GameObject&, GameObject* target, glm::vec3) override {
    // A null target is logged as "-", so a hook called without a target still leaves a readable
    // entry.
    log_.push_back(name_ + ":on:" + (target ? target->name() : "-"));
  }
  void Reset(GameObject&, GameObject* target, glm::vec3) override {
    log_.push_back(name_ + ":reset:" + (target ? target->name() : "-"));
  }
  void Update(GameObject&, GameObject*, glm::vec3, float z) override {
    ++updates;
    lastZ = z;
  }
  void OnDeactivate(GameObject&, GameObject*, glm::vec3) override {
    log_.push_back(name_ + ":off");
  }
  int updates = 0;
  float lastZ = 0.0f;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

class CameraController : public ::testing::Test {
 protected:
  void SetUp() override {
    VehicleCamera::viewFactory() = [this] {
      std::vector<std::unique_ptr<VehicleCameraView>> views;
      for (const char* name : {"cab", "orbit", "side"}) {
        views.push_back(std::make_unique<LoggingView>(name, log));
      }
      return views;
    };
    truck = &world.scene().createObject("Truck");
    camera = &world.scene().createObject("Main Camera");
    // The object stays inactive while the controller gets its target and is disabled, so nothing
    // can start before both are set.
    camera->setActive(false);
    controller = &camera->addComponent<VehicleCamera>();
    controller->target = truck;
    controller->enabled(false);  // the scene starts it disabled
    camera->setActive(true);
  }
  void TearDown() override { VehicleCamera::viewFactory() = nullptr; }
  std::vector<std::string> log;  // outlives the world: views log while the scene is torn down
  rig::World world;
  GameObject* truck = nullptr;
  GameObject* camera = nullptr;
  VehicleCamera* controller = nullptr;
};

TEST_F(CameraController, EnablingInitialisesEveryViewOnceAndActivatesTheStartView) {
  EXPECT_TRUE(log.empty()) << "nothing runs while disabled";
  controller->enabled(true);
  EXPECT_EQ(log, (std::vector<std::string>{"cab:init", "orbit:init", "side:init", "orbit:on:Truck",
                                           "orbit:reset:Truck"}));
  controller->enabled(false);
  controller->enabled(true);
  EXPECT_EQ(std::count(log.begin(), log.end(), "cab:init"), 1);
  // Switching off and on adds off, on and reset, in that order, which puts "orbit:off" third from
  // the end. A second init would show up in the count above.
  EXPECT_EQ(log[log.size() - 3], "orbit:off");
}

TEST_F(CameraController, NextViewWrapsAndCallsTheHooksInOrder) {
  controller->enabled(true);
  log.clear();
  controller->nextView();
  controller->nextView();
  // The start view is index 1 (orbit), so two steps go 1 to 2 and then wrap to 0.
  EXPECT_EQ(controller->viewIndex(), 0);
  EXPECT_EQ(controller->viewCount(), 3);
  EXPECT_EQ(log,
            (std::vector<std::string>{"orbit:off", "side:on:Truck", "side:off", "cab:on:Truck"}));
  controller->z = 0.5f;
  world.run(0.1);
  auto* cab = controller->viewAs<LoggingView>(0);
  ASSERT_NE(cab, nullptr);
  EXPECT_GT(cab->updates, 0);
  EXPECT_FLOAT_EQ(cab->lastZ, 0.5f);
  // Orbit was active earlier, but no frame ran before the switch, so its count is still 0.
  EXPECT_EQ(controller->viewAs<LoggingView>(1)->updates, 0) << "only the active view updates";
}

TEST_F(CameraController, SetTargetResetsTheActiveViewToTheNewTruck) {
  controller->enabled(true);
  GameObject& other = world.scene().createObject("Other");
  controller->setTarget(&other);
  EXPECT_EQ(log.back(), "orbit:reset:Other");
  EXPECT_EQ(controller->target.get(), &other);
}

TEST(CameraFallback, WithoutGameViewsAFollowViewChasesTheTruck) {
  rig::World world;
  rig::ground(world.scene());
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, 0.0f});
  GameObject& camera = world.scene().createObject("Main Camera");
  VehicleCamera& controller = camera.addComponent<VehicleCamera>();
  controller.setTarget(&truck.gameObject());
  EXPECT_EQ(controller.viewCount(), 1);
  truck.gasInput = 1.0f;
  world.run(8.0);
  // Projecting the offset on the truck's own heading keeps the check valid whichever way the truck
  // points; the length limit shows that the camera kept up.
  glm::vec3 offset = camera.transform().position() - truck.transform().position();
  EXPECT_LT(glm::dot(offset, truck.transform().forward()), -5.0f) << "behind the truck";
  EXPECT_GT(offset.y, 2.0f) << "above it";
  EXPECT_LT(glm::length(offset), 25.0f);
}

}  // namespace
}  // namespace lh::test
