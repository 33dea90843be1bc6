// Gears and the engine switch on a live truck: automatic changes up and down, reverse by gear
// index -1, a change under way replaced by another, the start sequence with its timing and
// sounds, the consumption values, the dashboard announcement and a repeatable drive.
#include <functional>
#include <vector>

#include "VehicleRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/vehicle/VehicleComponents.h"
#include "platform/vehicle/VehicleWheel.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

// Checks the gearbox, the engine switch and the fuel figures on a truck that has settled on the
// ground, then the player announcement, a repeatable drive and the component registry. The
// fixture's tests set inputs or call a change, let simulated time pass, and read the controller's
// state; the waits matter because gear changes and engine starts are timed sequences. The drive
// test hashes the end state of two identical runs. The registry tests write, read and copy fields
// by name and compare them with the members that hold them.
class LiveTruck : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::ground(world.scene());
    truck = &rig::truck(world.scene(), {0.0f, 0.05f, -2500.0f});
    world.run(1.0);
  }
  // Gear changes seen while running, as (gear, direction) pairs.
  std::vector<std::pair<int, int>> watchGears(double seconds) {
    std::vector<std::pair<int, int>> seen;
    world.run(seconds, [&] {
      std::pair<int, int> now{truck->currentGear, truck->direction};
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    });
    return seen;
  }
  rig::World world;
  VehicleController* truck = nullptr;
};

TEST_F(LiveTruck, AutomaticGearboxChangesUpOneByOneAndBackDownWhenBraking) {
  truck->gasInput = 1.0f;
  std::vector<std::pair<int, int>> up = watchGears(25.0);
  ASSERT_GE(up.size(), 6u) << "a solo truck passes through most gears in 25 s";
  // Going up, no gear may be skipped. A change of direction would also add an entry and fail here,
  // because its gear would not be one higher.
  for (std::size_t i = 1; i < up.size(); ++i) EXPECT_EQ(up[i].first, up[i - 1].first + 1);
  truck->gasInput = 0.0f;
  truck->brakeInput = 0.5f;
  std::vector<std::pair<int, int>> down = watchGears(20.0);
  EXPECT_LT(truck->speed, 0.5f);
  EXPECT_EQ(truck->currentGear, 0);
  EXPECT_GE(down.size(), 2u);
  // Going down, gears may be skipped, for example 7 to 4, but none may go up or repeat.
  for (std::size_t i = 1; i < down.size(); ++i) EXPECT_LT(down[i].first, down[i - 1].first);
}

TEST_F(LiveTruck, GearMinusOneSelectsReverseAfterTheClutchDelayAndDrivesBackwards) {
  truck->changeGear(-1);
  EXPECT_TRUE(truck->changingGear);
  EXPECT_EQ(truck->direction, 1) << "the gear goes in only after the delay";
  // The extra 0.1 s leaves room for the frame in which the delay runs out.
  world.run(truck->gearShiftingDelay + 0.1);
  EXPECT_FALSE(truck->changingGear);
  EXPECT_EQ(truck->direction, -1);
  // Reverse is not stored as gear -1: the controller keeps gear 0 and turns direction to -1.
  EXPECT_EQ(truck->currentGear, 0);
  float z0 = truck->transform().position().z;
  truck->gasInput = 0.5f;
  world.run(4.0);
  // forwardSpeed() carries the sign of the motion, while speed is its size, so the two are checked
  // separately.
  EXPECT_LT(truck->forwardSpeed(), -0.5f);
  EXPECT_GT(truck->speed, 0.0f) << "speed is never negative";
  EXPECT_LT(truck->speed, truck->maxReverseSpeed + 1.0f);
  EXPECT_LT(truck->transform().position().z, z0 - 2.0f);
}

TEST_F(LiveTruck, ANewChangeByNameStopsTheOneUnderWay) {
  truck->changeGear(3);
  world.run(0.1);
  // The change to gear 3 must still be waiting here, or stopping it would prove nothing.
  ASSERT_TRUE(truck->changingGear);
  // As the game does it: stop the routine by its name, start it again with the new gear.
  truck->stopRoutine("ChangingGear");
  truck->startRoutine(truck->ChangingGear(-1), "ChangingGear");
  // One second is long enough for the first change to have landed too, had it survived the stop.
  std::vector<std::pair<int, int>> seen = watchGears(1.0);
  for (auto [gear, direction] : seen) EXPECT_NE(gear, 3) << "the stopped change never lands";
  EXPECT_EQ(truck->direction, -1);
  EXPECT_EQ(truck->currentGear, 0);
  EXPECT_FALSE(truck->changingGear);
  EXPECT_FALSE(truck->isRoutineRunning("ChangingGear"));
}

TEST_F(LiveTruck, EngineSwitchRunsItsStartSequenceAndIgnoresPressesMeanwhile) {
  // One call serves both ways: it stops a running engine and starts a stopped one. The argument is
  // the rewarded flag that a later test varies.
  truck->KillOrStartEngine(false);  // the rig's truck starts running: this stops it
  EXPECT_FALSE(truck->engineRunning);
  EXPECT_FLOAT_EQ(truck->fuelInput, 0.0f);
  ClipLibrary& clips = AudioSystem::current().clips();
  EXPECT_EQ(truck->engineSwitchSound()->clip, clips.get("EngineStop"));
  world.run(3.0);
  EXPECT_LT(truck->engineRPM, 5.0f) << "without fuel the engine runs down to 0";

  truck->KillOrStartEngine(false);
  EXPECT_TRUE(truck->engineStarting());
  EXPECT_EQ(truck->engineSwitchSound()->clip, clips.get("EngineStart"));
  EXPECT_FLOAT_EQ(truck->engineSwitchSound()->volume, 1.0f);
  EXPECT_TRUE(truck->engineSwitchSound()->isPlaying());
  // The presses fall at 0.5 s and 1.1 s after the switch. The first comes before the engine runs,
  // the second after it runs but before the sequence ends at 2 s, and neither may change anything.
  world.run(0.5);
  truck->KillOrStartEngine(false);  // ignored: a start is under way
  EXPECT_FALSE(truck->engineRunning);
  EXPECT_TRUE(truck->engineStarting());
  world.run(0.6);
  EXPECT_TRUE(truck->engineRunning) << "running 1 s after the switch";
  EXPECT_FLOAT_EQ(truck->fuelInput, 1.0f);
  truck->KillOrStartEngine(false);  // still ignored until the start is over at 2 s
  EXPECT_TRUE(truck->engineRunning);
  // This brings the clock to 2.1 s, just past the end of the sequence, so the next press counts
  // again and stops the engine.
  world.run(1.0);
  EXPECT_FALSE(truck->engineStarting());
  EXPECT_GT(truck->engineRPM, 500.0f);
  truck->KillOrStartEngine(false);
  EXPECT_FALSE(truck->engineRunning);
}

TEST_F(LiveTruck, StartSoundIsQuietInTheCabAndAbsentWhenRewarded) {
  struct Case {
    bool cab, rewarded;
    float volume;
    bool sounds;
  };
  for (Case c : {Case{false, false, 1.0f, true}, Case{true, false, 0.2f, true},
                 Case{false, true, 0.0f, false}}) {
    // Each round begins with a running engine, the first thanks to the rig and the later ones
    // thanks to the wait at the end of the loop, so this press is a stop.
    truck->KillOrStartEngine(false);  // stop
    world.run(2.5);
    // The stop clip uses the same source. Silencing it makes isPlaying() below tell only whether
    // the start made a sound.
    truck->engineSwitchSound()->stop();
    // The flag is copied into the lambda because the hook stays set after this round's case is
    // gone.
    VehicleSettings::current().cabViewChosen = [cab = c.cab] { return cab; };
    truck->KillOrStartEngine(c.rewarded);
    EXPECT_EQ(truck->engineSwitchSound()->isPlaying(), c.sounds) << c.cab << c.rewarded;
    if (c.sounds) {
      EXPECT_FLOAT_EQ(truck->engineSwitchSound()->volume, c.volume);
    }
    // Longer than the 2 s start sequence; otherwise the next round's stop would be ignored as a
    // press during a start.
    world.run(2.5);
    EXPECT_TRUE(truck->engineRunning);
  }
}

TEST_F(LiveTruck, ConsumptionFollowsTheLiveValuesAndStopsAtRest) {
  EXPECT_FLOAT_EQ(truck->currentConsumption, 0.0f);
  truck->gasInput = 0.8f;
  world.run(8.0);
  // At a speed near 0 the expected figure per distance would be 0 as well, and the comparison
  // would say little.
  ASSERT_GT(truck->speed, 20.0f);
  FuelConsumption expected =
      fuelConsumption(truck->speed, truck->engineRPM, truck->gasInput, truck->fuelConsumptionSpeed,
                      truck->fuelConsumptionAtCostantSpeed, truck->secondsToCover100Km);
  // The values are computed once a frame; the last fixed step may have moved speed a little.
  EXPECT_NEAR(truck->istantConsumption, expected.istantConsumption,
              expected.istantConsumption * 0.02f);
  EXPECT_NEAR(truck->currentConsumption, expected.currentConsumption,
              expected.currentConsumption * 0.02f);
  truck->gasInput = 0.0f;
  world.run(0.5);
  EXPECT_FLOAT_EQ(truck->currentConsumption, 0.0f) << "a closed throttle burns nothing";
}

TEST(VehicleAnnouncement, PlayerTruckIsAnnouncedTrafficIsNot) {
  rig::World world;
  std::vector<std::string> announced;
  // Set before either vehicle exists, so an announcement made during creation is caught too.
  VehicleController::playerVehicleEnabled() = [&](VehicleController& v) {
    announced.push_back(v.gameObject().name());
  };
  rig::ground(world.scene());
  rig::truck(world.scene(), {0.0f, 0.05f, 0.0f});
  GameObject& car = world.scene().createObject("Car");
  // The car is inactive while it is built, so AIController is already true when the controller
  // goes live.
  car.setActive(false);
  car.addComponent<Rigidbody>();
  car.addComponent<VehicleController>().AIController = true;
  car.setActive(true);
  world.run(0.1);
  // The hook refers to the local list, so it must be cleared before the list goes out of scope.
  VehicleController::playerVehicleEnabled() = nullptr;
  EXPECT_EQ(announced, std::vector<std::string>{"Truck"});
}

// A lane change, a stop and a reverse: the same inputs must give the same end state.
std::size_t scriptedDriveHash() {
  // Each call builds its own world, so anything carried over from the first run would show as a
  // different hash.
  rig::World world;
  rig::ground(world.scene());
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, -1000.0f});
  VehicleTrailer& trailer = rig::trailer(world.scene(), truck);
  trailer.connect(truck);
  truck.gasInput = 1.0f;
  world.run(12.0);
  truck.steerInput = 0.3f;
  world.run(2.0);
  truck.steerInput = -0.3f;
  world.run(2.0);
  truck.steerInput = 0.0f;
  truck.gasInput = 0.0f;
  truck.brakeInput = 0.7f;
  world.run(8.0);
  std::size_t hash = 0;
  // The old hash is multiplied before the new value is mixed in, so order counts: swapping two
  // coordinates gives another result. There is no tolerance, so a tiny difference in one float is
  // enough to fail.
  auto mix = [&](float v) { hash = hash * 1000003u ^ std::hash<float>{}(v); };
  for (const GameObject* o : {&truck.gameObject(), &trailer.gameObject()}) {
    glm::vec3 p = o->transform().position();
    glm::quat q = o->transform().rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
  }
  mix(truck.engineRPM);
  mix(float(truck.currentGear));
  return hash;
}

TEST(VehicleDeterminism, SameScriptedDriveEndsInTheSameState) {
  // The two runs are compared with each other and not with a stored number, so tuning the truck
  // does not break the test.
  EXPECT_EQ(scriptedDriveHash(), scriptedDriveHash());
}

}  // namespace
}  // namespace lh::test

namespace lh::test {
namespace {

TEST(VehicleRegistry, ContentCanSetTheFieldsTheGameAuthors) {
  registerVehicleComponents();
  ComponentRegistry& registry = ComponentRegistry::instance();
  struct Case {
    const char* type;
    const char* field;
  };
  for (Case c :
       {Case{"VehicleController", "maxspeed"}, Case{"VehicleController", "gearRatios"},
        Case{"VehicleController", "fuelConsumptionAtCostantSpeed"},
        Case{"VehicleController", "engineTorqueCurve"}, Case{"VehicleController", "frontalArea"},
        Case{"VehicleTrailer", "brakeForcePerLoad"}, Case{"VehicleWheel", "suspensionDistance"},
        Case{"VehicleWheel", "carController"}, Case{"VehicleTrailer", "MinDistance"},
        Case{"VehicleCamera", "target"}}) {
    const ComponentType* type = registry.find(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    // A missing field does not end the loop, so one run reports all of them; a missing type does
    // end it, since its pointer is used here.
    EXPECT_NE(type->field(c.field), nullptr) << c.type << "." << c.field;
  }
  // A copy made through the registry keeps an authored value, also one the controller holds in
  // its powertrain settings.
  VehicleController original;
  original.maxspeed = 95.0f;
  original.gearRatios = {10.0f, 5.0f};
  original.powertrain.idleRPM = 650.0f;
  auto copy = registry.find("VehicleController")->copy(original);
  // The registry hands back a general component. This pointer does not own it and is valid only
  // while copy lives.
  auto* copied = dynamic_cast<VehicleController*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->maxspeed, 95.0f);
  EXPECT_EQ(copied->gearRatios, (std::vector<float>{10.0f, 5.0f}));
  EXPECT_FLOAT_EQ(copied->powertrain.idleRPM, 650.0f);
  // Content writes it by its own name, and the default is the powertrain's.
  const FieldInfo* idle = registry.find("VehicleController")->field("idleRPM");
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->defaultValue, nlohmann::json(PowertrainDesign{}.idleRPM));
  // 700 differs from the 650 copied above, so the check passes only if the write reached the
  // member.
  idle->write(*copied, nlohmann::json(700.0f));
  EXPECT_FLOAT_EQ(copied->powertrain.idleRPM, 700.0f);
  EXPECT_EQ(idle->read(*copied), nlohmann::json(700.0f));
}

// Each wheel field of the content lands in its own place of the design the solver steps, the
// tyre curves' two figures included, so that a swapped grip and slip is caught.
TEST(VehicleRegistry, AWheelsAuthoredFieldsAreItsDesign) {
  registerVehicleComponents();
  const ComponentType& type = *ComponentRegistry::instance().find("VehicleWheel");
  struct Case {
    const char* field;
    float value;
    // A row sets either plain, for a number directly in the design, or curve and figure together,
    // for a number inside one of the two tyre curves. The unused pointers are null.
    float WheelDesign::*plain;
    TyreCurve WheelDesign::*curve;
    float TyreCurve::*figure;
  };
  // The ten values all differ, so a field that lands in another one's place cannot pass by chance.
  const Case cases[] = {
      {"radius", 0.61f, &WheelDesign::radius, nullptr, nullptr},
      {"suspensionDistance", 0.3f, &WheelDesign::suspensionDistance, nullptr, nullptr},
      {"spring", 410000, &WheelDesign::spring, nullptr, nullptr},
      {"damper", 32000, &WheelDesign::damper, nullptr, nullptr},
      {"inertia", 45, &WheelDesign::inertia, nullptr, nullptr},
      {"nominalLoad", 55000, &WheelDesign::nominalLoad, nullptr, nullptr},
      {"forwardFriction", 1.1f, nullptr, &WheelDesign::longitudinal, &TyreCurve::peakFriction},
      {"forwardPeakSlip", 0.13f, nullptr, &WheelDesign::longitudinal, &TyreCurve::peakSlip},
      {"sidewaysFriction", 0.9f, nullptr, &WheelDesign::lateral, &TyreCurve::peakFriction},
      {"sidewaysPeakSlip", 0.17f, nullptr, &WheelDesign::lateral, &TyreCurve::peakSlip},
  };
  for (const Case& c : cases) {
    // A fresh wheel for each row keeps an earlier write from hiding a field that writes nothing.
    VehicleWheel wheel;
    const FieldInfo* field = type.field(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    field->write(wheel, nlohmann::json(c.value));
    // For "sidewaysPeakSlip" plain is null, so this reads design.lateral and then its peakSlip,
    // expecting 0.17.
    const float landed = c.plain ? wheel.design.*c.plain : (wheel.design.*c.curve).*c.figure;
    EXPECT_FLOAT_EQ(landed, c.value) << c.field;
    auto copy = type.copy(wheel);
    EXPECT_EQ(field->read(*copy), nlohmann::json(c.value)) << c.field << " is copied";
  }
}

}  // namespace
}  // namespace lh::test
