// The cab's own instruments on the real truck resources, driven on a real road: the steering
// wheel turns with the front wheels the way a driver turns it, the cluster's needles stand where
// the dials' scales put the truck's speed and revolutions, and the cluster lights with the
// headlights and blinks with the indicators.
#include <cmath>

#include <gtest/gtest.h>

#include "../controls/RoadRig.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "truck/cameras/CabDashLights.h"
#include "truck/cameras/CabSteeringWheel.h"
#include "truck/controls/DashboardInputs.h"

namespace lh::truck {

namespace {

using test::RoadOptions;
using test::RoadRig;

// The driver's view of the truck: its interior shown and the dashboard turning the cab's
// needles, as the cab view sets them.
struct Cab {
  explicit Cab(RoadRig& road) : rig(road), truck(road.truck->gameObject()) {
    truck.find("Chassis/Head/Interior")->setActive(true);
    gauges = rig.scene().find("UI/DashBoard")->getComponent<DashboardInputs>();
    gauges->currentCarController = rig.truck;
    gauges->isInside = true;
    gauges->useCabNeedles(part("Canvas/RpmNeedle"), part("Canvas/KmhNeedle"));
  }
  GameObject* part(const char* path) {
    return truck.find(std::string("Chassis/Head/Interior/") + path);
  }
  void hold(const char* key, double seconds) {
    Input::queue([key] { Input::keyChange(key, true); });
    rig.seconds(seconds);
    Input::queue([key] { Input::keyChange(key, false); });
    rig.frame();
  }

  RoadRig& rig;
  GameObject& truck;
  DashboardInputs* gauges = nullptr;
};

// Degrees a needle points, anticlockwise from straight up as the driver sees its dial: its tip
// direction in the cluster's own plane.
float needleAngle(const GameObject& needle) {
  const glm::quat inCluster = needle.transform().localRotation();
  const glm::vec3 tip = inCluster * glm::vec3(0, 1, 0);
  return glm::degrees(std::atan2(-tip.x, tip.y));
}

float wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

}  // namespace

TEST(CabInstruments, TheSteeringWheelTurnsClockwiseForARightTurnBy18TimesTheRoadWheels) {
  for (const char* name : {"Renault", "Volvo"}) {
    SCOPED_TRACE(name);
    RoadRig rig(RoadOptions{.truck = name});
    Cab cab(rig);
    GameObject& wheel = *cab.part("Wheel");
    auto* turner = wheel.getComponent<CabSteeringWheel>();
    ASSERT_NE(turner, nullptr);
    ASSERT_TRUE(rig.accelerateTo(30));
    const glm::quat rest = wheel.transform().localRotation();
    const glm::vec3 column = rest * glm::vec3(0, 0, 1);
    for (const auto& [key, sign] : {std::pair{"D", 1.0f}, std::pair{"A", -1.0f}}) {
      SCOPED_TRACE(key);
      Input::queue([key = key] { Input::keyChange(key, true); });
      rig.seconds(0.4);
      const float roadWheels = rig.truck->steerAngleNow();
      ASSERT_GT(roadWheels * sign, 2.0f) << "the truck steers";
      // The top of the rim, in the truck's frame: a right turn carries it to the right.
      const glm::quat now = wheel.transform().localRotation();
      const glm::vec3 topAtRest = rest * glm::vec3(0, 1, 0), topNow = now * glm::vec3(0, 1, 0);
      EXPECT_GT((topNow.x - topAtRest.x) * sign, 0.05f) << "the rim's top goes the way of the turn";
      // The angle about the column, clockwise as the driver (behind the wheel) sees it.
      const float clockwise = glm::degrees(
          std::atan2(glm::dot(glm::cross(topNow, topAtRest), column), glm::dot(topAtRest, topNow)));
      EXPECT_NEAR(clockwise, wrapped(18.0f * roadWheels), 1.0f);
      EXPECT_NEAR(turner->turn(), 18.0f * roadWheels, 0.01f);
      Input::queue([key = key] { Input::keyChange(key, false); });
      rig.seconds(1.5);
    }
    EXPECT_NEAR(wrapped(turner->turn()), 0.0f, 5.0f) << "straight ahead again";
  }
}

TEST(CabInstruments, TheClusterNeedlesShowTheSpeedAndRevolutionsAfterDriving) {
  RoadRig rig(RoadOptions{.truck = "Scania"});
  Cab cab(rig);
  const GameObject& kmh = *cab.part("Canvas/KmhNeedle");
  const GameObject& rpm = *cab.part("Canvas/RpmNeedle");
  for (float speed : {25.0f, 55.0f}) {
    SCOPED_TRACE(speed);
    ASSERT_TRUE(rig.accelerateTo(speed));
    // Both needles are set every 0.07 s of game time; one more step shows what the truck does.
    rig.seconds(0.1);
    EXPECT_NEAR(wrapped(needleAngle(kmh)), wrapped(136.0f - 1.6f * rig.truck->speed), 3.0f);
    EXPECT_NEAR(wrapped(needleAngle(rpm)), wrapped(100.0f - rig.truck->engineRPM / 70.0f), 3.0f);
    EXPECT_GT(rig.truck->engineRPM, 500.0f);
  }
  // 136 - 1.6 x 55 = 48 degrees: the needle has swung past straight up, clockwise from zero.
  EXPECT_LT(needleAngle(kmh), 60.0f);
  EXPECT_GT(needleAngle(kmh), 30.0f);
}

TEST(CabInstruments, TheClusterGlowsWithTheHeadlightsAndItsArrowsBlinkWithTheIndicators) {
  RoadRig rig(RoadOptions{.truck = "Daf"});
  Cab cab(rig);
  GameObject& canvas = *cab.part("Canvas");
  auto* lights = canvas.getComponent<CabDashLights>();
  ASSERT_NE(lights, nullptr);
  const MaterialHandle dials = canvas.find("Dials")->getComponent<MeshRenderer>()->sharedMaterial();
  const MaterialHandle needle =
      canvas.find("KmhNeedle")->getComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(dials, needle) << "the needles glow with the dials";
  auto glow = [&] {
    return RenderSystem::current()->renderer().material(dials)->color("_EmisColor").r;
  };
  auto lamp = [&](const char* name) {
    return canvas.find(std::string("Lamps/") + name)->activeSelf();
  };
  rig.seconds(0.1);
  EXPECT_FALSE(lights->lit());
  EXPECT_NEAR(glow(), lights->darkGlow.r, 1e-4);
  EXPECT_FALSE(lamp("HeadLight"));

  cab.hold("L", 0.1);
  EXPECT_TRUE(lights->lit());
  EXPECT_NEAR(glow(), lights->litGlow.r, 1e-4);
  EXPECT_TRUE(lamp("HeadLight"));
  EXPECT_FALSE(lamp("HighBeam"));
  cab.hold("L", 0.1);
  EXPECT_TRUE(lamp("HighBeam")) << "main beam";
  EXPECT_FALSE(lamp("HeadLight"));
  cab.hold("L", 0.1);
  EXPECT_FALSE(lights->lit());
  EXPECT_NEAR(glow(), lights->darkGlow.r, 1e-4);
  EXPECT_FALSE(lamp("HighBeam"));

  cab.hold("Z", 0.1);
  GameObject& outside = *cab.truck.find("Chassis/Lights/IndicatorLeft");
  int matched = 0, blinks = 0;
  bool was = lamp("IndicatorLeft");
  for (int i = 0; i < 120; ++i) {
    rig.frame();
    matched += lamp("IndicatorLeft") == outside.activeSelf();
    blinks += lamp("IndicatorLeft") != was;
    was = lamp("IndicatorLeft");
  }
  EXPECT_EQ(matched, 120) << "the arrow follows the outside lamp in the same frame";
  EXPECT_GE(blinks, 3) << "and blinks";
  EXPECT_FALSE(lamp("IndicatorRight"));
}

}  // namespace lh::truck
