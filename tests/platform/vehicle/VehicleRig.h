#pragma once
// A truck and a trailer built in code the way the game's resources describe them: a body with a
// box collider, a "COM" child, wheels under "Wheel Colliders" and the hitch "Static/ConnectPoint".
// Shared by the vehicle tests and benchmarks.
#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "platform/vehicle/VehicleWheel.h"

namespace lh::rig {

constexpr float kTruckHitchZ = -2.3f;
constexpr float kHitchHeight = 1.25f;

// A flat road surface as the game's roads are: a static triangle mesh (rays against a huge box
// lose precision away from its centre), tilted by `slopeDegrees` so that it rises towards +z.
inline GameObject& ground(Scene& scene, float slopeDegrees = 0.0f, float size = 6000.0f) {
  GameObject& g = scene.createObject("Ground");
  g.transform().setEulerAngles({-slopeDegrees, 0.0f, 0.0f});
  MeshCollider& mesh = g.addComponent<MeshCollider>();
  const int cells = 60;
  float step = size / cells;
  std::vector<glm::vec3> points;
  std::vector<uint32_t> indices;
  for (int row = 0; row <= cells; ++row) {
    for (int col = 0; col <= cells; ++col) {
      points.push_back({-0.5f * size + col * step, 0.0f, -0.5f * size + row * step});
    }
  }
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      uint32_t a = uint32_t(row * (cells + 1) + col);
      uint32_t b = a + 1, c = a + uint32_t(cells + 1), d = c + 1;
      for (uint32_t i : {a, c, b, b, c, d}) indices.push_back(i);
    }
  }
  mesh.setTriangles(std::move(points), std::move(indices));
  return g;
}

inline VehicleWheel& wheel(GameObject& holder, const char* name, glm::vec3 at, bool steer,
                           bool drive) {
  GameObject& w = holder.addChild(name);
  w.transform().setLocalPosition(at);
  VehicleWheel& wheel = w.addComponent<VehicleWheel>();
  wheel.steer = steer;
  wheel.drive = drive;
  wheel.handbrake = drive;
  return wheel;
}

// A three-axle tractor (front axle steered, both rear axles driven) with its origin at the ground
// under the cab's centre line.
inline VehicleController& truck(Scene& scene, glm::vec3 at, float mass = 8000.0f,
                                float yawDegrees = 0.0f) {
  GameObject& t = scene.createObject("Truck");
  t.tag("Player");
  t.transform().setPositionAndRotation(
      at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  t.addComponent<Rigidbody>().mass = mass;
  GameObject& chassis = t.addChild("Chassis");
  BoxCollider& box = chassis.addComponent<BoxCollider>();
  box.size = {2.5f, 1.6f, 6.0f};
  box.center = {0.0f, 1.4f, 0.5f};
  t.addChild("COM").transform().setLocalPosition({0.0f, 1.0f, 0.2f});
  t.addChild("Static")
      .addChild("ConnectPoint")
      .transform()
      .setLocalPosition({0.0f, kHitchHeight, kTruckHitchZ});
  GameObject& wheels = t.addChild("Wheel Colliders");
  float mount = 0.52f + 0.25f;
  wheel(wheels, "FL", {-1.0f, mount, 2.0f}, true, false);
  wheel(wheels, "FR", {1.0f, mount, 2.0f}, true, false);
  wheel(wheels, "RL1", {-0.95f, mount, -1.7f}, false, true);
  wheel(wheels, "RR1", {0.95f, mount, -1.7f}, false, true);
  wheel(wheels, "RL2", {-0.95f, mount, -3.0f}, false, true);
  wheel(wheels, "RR2", {0.95f, mount, -3.0f}, false, true);
  VehicleController& controller = t.addComponent<VehicleController>();
  controller.engineRunning = true;
  controller.semiAutomaticGear = true;
  return controller;
}

// A three-axle semi-trailer whose king pin sits at its origin's height kHitchHeight, placed so
// that it meets the truck's hitch; hitched at the first physics step after `connectNow`.
inline VehicleTrailer& trailer(Scene& scene, VehicleController& towing, float mass = 25000.0f) {
  GameObject& t = scene.createObject("Trailer");
  t.tag("Trailer");
  const Transform& truckPose = towing.transform();
  t.transform().setPositionAndRotation(truckPose.transformPoint({0.0f, 0.0f, kTruckHitchZ}),
                                       truckPose.rotation());
  Rigidbody& body = t.addComponent<Rigidbody>();
  body.mass = mass;
  body.centerOfMass = {0.0f, 1.9f, -5.5f};
  GameObject& chassis = t.addChild("Chassis");
  BoxCollider& box = chassis.addComponent<BoxCollider>();
  box.size = {2.5f, 2.6f, 13.0f};
  box.center = {0.0f, 2.75f, -5.0f};
  t.addChild("Static")
      .addChild("ConnectPoint")
      .transform()
      .setLocalPosition({0.0f, kHitchHeight, 0.0f});
  GameObject& wheels = t.addChild("Wheel Colliders");
  float mount = 0.52f + 0.25f;
  const char* names[] = {"LF", "RF", "LM", "RM", "LR", "RR"};
  for (int axle = 0; axle < 3; ++axle) {
    for (int side = 0; side < 2; ++side) {
      float x = side == 0 ? -1.0f : 1.0f;
      wheel(wheels, names[axle * 2 + side], {x, mount, -8.0f - 1.3f * float(axle)}, false, false)
          .handbrake = false;
    }
  }
  return t.addComponent<VehicleTrailer>();
}

// Engine, physics and settings as the game runs them, fresh for each test.
class World {
 public:
  World() {
    Engine::instance().reset();
    VehicleSettings::reset();
    Time::fixedDeltaTime(VehicleSettings::current().fixedTimeStep);
    physics_ = std::make_unique<PhysicsSystem>();
  }
  ~World() {
    Engine::instance().reset();
    physics_.reset();
  }
  Scene& scene() { return Engine::instance().scene(); }
  PhysicsWorld& physics() { return physics_->world(); }
  // Runs `seconds` of 60 Hz frames.
  void run(double seconds) {
    int frames = int(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) Engine::instance().frame(1.0 / 60.0);
  }
  template <class Each>
  void run(double seconds, Each&& each) {
    int frames = int(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) {
      each();
      Engine::instance().frame(1.0 / 60.0);
    }
  }

 private:
  std::unique_ptr<PhysicsSystem> physics_;
};

// The truck's and trailer's hitch points in the world, for checking the joint holds.
inline float hitchGap(const VehicleController& truck, const VehicleTrailer& trailer) {
  glm::vec3 a = truck.gameObject().find("Static/ConnectPoint")->transform().position();
  glm::vec3 b = trailer.gameObject().find("Static/ConnectPoint")->transform().position();
  return glm::length(a - b);
}

}  // namespace lh::rig
