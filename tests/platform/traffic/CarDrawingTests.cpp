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
    sky.progressTime = false;
    sky.hour(hour);
    camera_ = &world.scene().createObject("Main Camera");
    camera_->tag("MainCamera");
    camera = &camera_->addComponent<Camera>();
  }

  TrafficCar& car(std::size_t kind, float distance = 1500.0f, float speed = 10.0f) {
    return world.car(world.laneOf("Road"), distance, speed, kind);
  }

  // One frame with the camera `behind` metres behind the car's origin and a little above.
  const FrameStats& frameFrom(const TrafficCar& car, float behind) {
    const Transform& t = car.transform();
    const glm::vec3 eye = t.position() - t.forward() * behind + glm::vec3(0.0f, 3.0f, 0.0f);
    camera_->transform().setPositionAndRotation(eye,
                                                math::lookRotation(t.position() - eye, math::up));
    world.run(1.0 / 60.0);
    return world.renderer().stats();
  }

  World world{straight()};
  Camera* camera = nullptr;

 private:
  GameObject* camera_ = nullptr;
};

int bodiesOf(const TrafficCar& car) { return car.hasTrailer() ? 2 : 1; }

bool shown(const TrafficCar& car, const char* path) {
  const GameObject* part = car.gameObject().find(path);
  return part && part->activeInHierarchy();
}

TEST(CarDrawing, EveryKindFarOffIsOneCallABodyAndOneForItsShadowAndNearItsWheelsRoll) {
  for (std::size_t kind = 0; kind < trafficKinds().size(); ++kind) {
    SCOPED_TRACE(trafficKinds()[kind].name);
    Watched road(12.0f);
    TrafficCar& car = road.car(kind);
    const int bodies = bodiesOf(car);

    const FrameStats far = road.frameFrom(car, 80.0f);
    EXPECT_EQ(far.drawCalls, 2 * bodies);
    EXPECT_EQ(far.shadowDrawCalls, bodies);
    EXPECT_FALSE(shown(car, "Wheels"));
    EXPECT_FALSE(shown(car, "Lights/Night")) << "lamps lit by day";

    const FrameStats near = road.frameFrom(car, 25.0f);
    EXPECT_EQ(near.drawCalls, 2 * (bodies + 4)) << "the four wheels apart, each with its shadow";
    EXPECT_TRUE(shown(car, "Wheels/FL"));

    // Near or far, the same car: no wheel goes missing and none is drawn twice.
    road.camera->shadows = false;
    const std::int64_t nearTriangles = road.frameFrom(car, 25.0f).triangles;
    EXPECT_EQ(road.frameFrom(car, 80.0f).triangles, nearTriangles);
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
    EXPECT_EQ(stats.drawCalls - stats.shadowDrawCalls, bodiesOf(car) + 1);
  }
}

TEST(CarDrawing, ACarBrakingForTheOneAheadShowsItsBrakeLampsInOneMoreCall) {
  Watched road(12.0f);
  road.car(0, 1550.0f, 0.0f);
  TrafficCar& follower = road.car(0, 1500.0f, 20.0f);
  road.world.run(0.5);
  ASSERT_TRUE(driverOf(follower).braking());
  const FrameStats stats = road.frameFrom(follower, 80.0f);
  EXPECT_TRUE(shown(follower, "Lights/Brake"));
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
  ASSERT_TRUE(a && b && otherPaint && otherKind);
  EXPECT_EQ(body(a), body(b));
  EXPECT_NE(body(a), body(otherPaint));
  EXPECT_NE(body(a), body(otherKind));
}

}  // namespace
}  // namespace lh
