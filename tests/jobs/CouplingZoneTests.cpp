#include "jobs/ConnectCollider.h"

#include "app/Registration.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace lh::jobs {

namespace {

// A trailer's coupling zone (the size the trailer models use) and a truck whose fifth-wheel
// collider is moved about it, with real physics steps between.
class CouplingZone : public ::testing::Test {
 protected:
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::PreferenceStore::openCurrent(":memory:");
    lh::app::registerAllComponents();
    physics = std::make_unique<lh::PhysicsSystem>();
    lh::GameObject& root = lh::Engine::instance().scene().root();
    button = &root.addChild("UI").addChild("Controls").addChild("ConnectTrailer");
    button->setActive(false);
    lh::GameObject& trailer = root.addChild("Trailer");
    trailer.addComponent<lh::Rigidbody>().isKinematic = true;
    lh::GameObject& zone = trailer.addChild("ConnectZone");
    auto& box = zone.addComponent<lh::BoxCollider>();
    box.isTrigger = true;
    box.size = {1.6f, 0.9f, 2.2f};
    zone.addComponent<ConnectCollider>();
    truck = &root.addChild("Truck");
    auto& body = truck->addComponent<lh::Rigidbody>();
    body.useGravity = false;
    truck->transform().setPosition({0, 0, 20});
  }
  void TearDown() override {
    lh::Engine::instance().reset();
    physics.reset();
  }
  lh::GameObject& fifthWheel(const std::string& name) {
    lh::GameObject& plate = truck->addChild(name);
    plate.addComponent<lh::BoxCollider>().size = {0.8f, 0.1f, 0.8f};
    return plate;
  }
  void placeTruck(float z) {
    truck->transform().setPosition({0, 0, z});
    for (int i = 0; i < 3; ++i) lh::Engine::instance().frame(1.0 / 60);
  }
  std::unique_ptr<lh::PhysicsSystem> physics;
  lh::GameObject* button = nullptr;
  lh::GameObject* truck = nullptr;
};

TEST_F(CouplingZone, TheCoupleButtonShowsWhileTheFifthWheelIsWithinReach) {
  fifthWheel("ConnectCollider");
  struct Case {
    float z;  // the fifth wheel from the kingpin, along the trailer
    bool shown;
  };
  // The zone reaches 1.1 m each way and the plate 0.4 m: they touch up to 1.5 m apart.
  for (const Case& c : {Case{0.0f, true}, Case{1.3f, true}, Case{3.0f, false}, Case{-1.2f, true},
                        Case{-2.5f, false}, Case{0.5f, true}, Case{20.0f, false}}) {
    placeTruck(c.z);
    EXPECT_EQ(button->activeSelf(), c.shown) << "fifth wheel at " << c.z << " m";
  }
}

TEST_F(CouplingZone, OnlyTheCollidersNameCounts) {
  fifthWheel("Chassis").tag("ConnectCollider");
  placeTruck(0.0f);
  EXPECT_FALSE(button->activeSelf());
}

}  // namespace

}  // namespace lh::jobs
