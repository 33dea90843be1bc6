/*
 * Counts the draw calls of traffic cars by day, by night and under braking, to keep each car body
 * at one call plus one for its shadow. A test builds a watched road at a fixed hour, places cars,
 * lets the traffic run where lamps must react, then draws a frame from a chosen distance and reads
 * the renderer's counts. The counts cover the whole frame, so another visible object in the world
 * would upset them. Mesh handles are compared as well, since cars alike in kind and paint must
 * share them.
 */
#include <gtest/gtest.h>

#include "TrafficRig.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sky/SkyCycle.h"

namespace lh {
namespace {

using namespace trafficrig;

// The real car kinds on a straight road under a sky whose sun casts shadows, watched by the main
// camera. Nothing else in the world draws, so the frame's calls are the cars'.
class Watched {
 public:
  explicit Watched(float hour) {
    GameObject& holder = world.scene().createObject("Sky");
    Light& sun = holder.addChild("Light").addComponent<Light>();
    sun.type = LightType::Directional;
    sun.shadows = ShadowMode::Hard;
    SkyCycle& sky = holder.addComponent<SkyCycle>();
    // The clock is held so that the hour given stays the hour for the whole test; the lamps and
    // the sun depend on it.
    sky.progressTime = false;
    sky.hour(hour);
    camera_ = &world.scene().createObject("Main Camera");
    camera_->tag("MainCamera");
    camera_->addComponent<Camera>();
  }

  TrafficCar& car(std::size_t kind, float distance = 1500.0f, float speed = 10.0f) {
    return world.car(world.laneOf("Road"), distance, speed, kind);
  }

  // One frame with the camera `behind` metres behind the car's origin and a little above.
  const FrameStats& frameFrom(const TrafficCar& car, float behind) {
    // The camera is placed before the step, so the car moves on a little before it is drawn: about
    // 0.17 m at 10 m/s. The tests copy the returned counts before they run another frame.
    const Transform& t = car.transform();
    const glm::vec3 eye = t.position() - t.forward() * behind + glm::vec3(0.0f, 3.0f, 0.0f);
    camera_->transform().setPositionAndRotation(eye,
                                                math::lookRotation(t.position() - eye, math::up));
    world.run(1.0 / 60.0);
    return world.renderer().stats();
  }

  World world{straight()};

 private:
  GameObject* camera_ = nullptr;
};

int bodiesOf(const TrafficCar& car) { return car.hasTrailer() ? 2 : 1; }

bool shown(const TrafficCar& car, const char* path) {
  // A path that does not exist reads as not shown, just like a part that is switched off.
  const GameObject* part = car.gameObject().find(path);
  return part && part->activeInHierarchy();
}

TEST(CarDrawing, EveryKindNearOrFarIsOneCallABodyAndOneForItsShadowAndStandsOnItsWheels) {
  for (std::size_t kind = 0; kind < trafficKinds().size(); ++kind) {
    SCOPED_TRACE(trafficKinds()[kind].name);
    // Each kind gets its own world, so cars of the kinds before it add nothing to the counts.
    Watched road(12.0f);
    TrafficCar& car = road.car(kind);
    const int bodies = bodiesOf(car);
    for (const float behind : {25.0f, 80.0f}) {
      const FrameStats stats = road.frameFrom(car, behind);
      // The total includes the shadow calls: a car with a trailer has 2 bodies, so 4 calls, 2 of
      // them for shadows.
      EXPECT_EQ(stats.drawCalls, 2 * bodies) << behind << " m off";
      EXPECT_EQ(stats.shadowDrawCalls, bodies) << behind << " m off";
    }
    EXPECT_FALSE(shown(car, "Wheels")) << "the wheels apart drawn too";
    EXPECT_FALSE(shown(car, "Lights/Night")) << "lamps lit by day";
    // The one mesh holds the wheels: it reaches down to the road, where the body alone would
    // hang at its sills.
    for (const char* body : {"Chassis", "Trailer/Chassis"}) {
      const GameObject* part = car.gameObject().find(body);
      if (!part) continue;
      const Aabb* bounds =
          road.world.renderer().meshBounds(part->getComponent<MeshRenderer>()->mesh);
      ASSERT_NE(bounds, nullptr) << body;
      EXPECT_LT(bounds->min.y, 0.01f) << body;
    }
  }
}

TEST(CarDrawing, AtNightEveryKindLightsAllItsLampsInOneCall) {
  for (std::size_t kind = 0; kind < trafficKinds().size(); ++kind) {
    SCOPED_TRACE(trafficKinds()[kind].name);
    Watched road(1.0f);
    TrafficCar& car = road.car(kind);
    road.world.run(1.1);  // the traffic looks at the sky once a second
    const FrameStats stats = road.frameFrom(car, 80.0f);
    EXPECT_TRUE(shown(car, "Lights/Night"));
    EXPECT_FALSE(shown(car, "Lights/Brake"));
    // Taking the shadow calls off leaves the bodies and one call for the lamps, so 3 for a car
    // with a trailer.
    EXPECT_EQ(stats.drawCalls - stats.shadowDrawCalls, bodiesOf(car) + 1);
  }
}

TEST(CarDrawing, ACarBrakingForTheOneAheadShowsItsBrakeLampsInOneMoreCall) {
  Watched road(12.0f);
  // The standing car is 50 m ahead of one coming at 20 m/s; stopping in that room takes about 20 *
  // 20 / (2 * 50) = 4 m/s2, enough to make the follower brake within the half second.
  road.car(0, 1550.0f, 0.0f);
  TrafficCar& follower = road.car(0, 1500.0f, 20.0f);
  road.world.run(0.5);
  ASSERT_TRUE(driverOf(follower).braking());
  const FrameStats stats = road.frameFrom(follower, 80.0f);
  EXPECT_TRUE(shown(follower, "Lights/Brake"));
  // Both cars are in view from 80 m behind the follower: two bodies and one call for the brake
  // lamps. By day no night lamps add to it.
  EXPECT_EQ(stats.drawCalls - stats.shadowDrawCalls, 3);
}

TEST(CarDrawing, CarsOfOneKindAndPaintShareTheirBodyMeshes) {
  Watched road(12.0f);
  const auto body = [](const TrafficCar* car) {
    return car->gameObject().find("Chassis")->getComponent<MeshRenderer>()->mesh;
  };
  const LaneId lane = road.world.laneOf("Road");
  TrafficSystem& traffic = road.world.traffic();
  const TrafficCar* a = traffic.spawn(1, 4, lane, 1000.0f, 0.0f);
  const TrafficCar* b = traffic.spawn(1, 4, lane, 900.0f, 0.0f);
  const TrafficCar* otherPaint = traffic.spawn(1, 5, lane, 800.0f, 0.0f);
  const TrafficCar* otherKind = traffic.spawn(0, 4, lane, 700.0f, 0.0f);
  // A spawn gives null when its place is taken, so this must hold before the meshes are read; the
  // cars stand 100 m apart to leave room.
  ASSERT_TRUE(a && b && otherPaint && otherKind);
  EXPECT_EQ(body(a), body(b));
  EXPECT_NE(body(a), body(otherPaint));
  EXPECT_NE(body(a), body(otherKind));
}

}  // namespace
}  // namespace lh
