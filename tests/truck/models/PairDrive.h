#pragma once
// Drives a truck resource with a trailer resource on a flat test ground, hitched by the game's
// hitch formula, and measures what a driver feels: 0-60 and 0-80 km/h at full throttle, the top
// speed on the flat, how the trailer settles after a lane change at that speed, and the braking
// from 80 km/h. Shared by the pair tests and the truck_pairs benchmark; the caller registers the
// components and keeps a renderer (a null device does) alive.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"

namespace lh::pairdrive {

struct Figures {
  float to60 = -1.0f;  // seconds from a standstill; -1: not reached
  float to80 = -1.0f;
  float topSpeed = 0.0f;  // km/h after a long pull on the flat
  float governedSpeed = 0.0f;
  float braking = 0.0f;  // m/s^2, mean from 80 to 10 km/h at full pedal
  float swing = 0.0f;    // degrees, the trailer's widest swing in the lane change
  float settled = 0.0f;  // degrees, the widest swing 4 to 10 s after it
  float gap = 0.0f;      // metres, the widest opening at the hitch
  bool loaded = false;   // both resources loaded
  // The swing has died down to a small part of the lane change's, and the hitch held.
  bool stable() const { return settled < std::max(1.0f, swing * 0.25f) && gap < 0.1f; }
};

struct Options {
  double frameSeconds = 1.0 / 60.0;  // the fixed step stays the vehicle settings' own
  double pullSeconds = 150.0;        // longest full-throttle pull before the top speed is read
};

namespace detail {

// A triangle mesh, as the roads are (rays against one huge box lose precision far out).
inline void ground(Scene& scene) {
  GameObject& g = scene.createObject("Ground");
  MeshCollider& mesh = g.addComponent<MeshCollider>();
  const int cells = 60;
  const float size = 6000.0f, step = size / cells;
  std::vector<glm::vec3> points;
  std::vector<uint32_t> indices;
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col)
      points.push_back({-0.5f * size + col * step, 0.0f, -0.5f * size + row * step});
  for (int row = 0; row < cells; ++row)
    for (int col = 0; col < cells; ++col) {
      const uint32_t a = uint32_t(row * (cells + 1) + col), b = a + 1, c = a + uint32_t(cells + 1),
                     d = c + 1;
      for (uint32_t i : {a, c, b, b, c, d}) indices.push_back(i);
    }
  mesh.setTriangles(std::move(points), std::move(indices));
}

class Session {
 public:
  Session(const Options& options, VehicleController& truck, VehicleTrailer& trailer)
      : options_(options), truck_(truck), trailer_(trailer) {}

  // Runs frames for `seconds` of game time; `each` runs before every frame and may end the run
  // early by returning false.
  template <class Each>
  double run(double seconds, Each&& each) {
    double t = 0.0;
    while (t < seconds) {
      if (!each(t)) break;
      Engine::instance().frame(options_.frameSeconds);
      t += options_.frameSeconds;
    }
    return t;
  }
  void run(double seconds) {
    run(seconds, [](double) { return true; });
  }

  void pullAway(Figures& figures) {
    truck_.gasInput = 1.0f;
    float best = 0.0f;
    double bestAt = 0.0;
    run(options_.pullSeconds, [&](double t) {
      const float speed = truck_.speed;
      if (figures.to60 < 0.0f && speed >= 60.0f) figures.to60 = float(t);
      if (figures.to80 < 0.0f && speed >= 80.0f) figures.to80 = float(t);
      if (speed > best + 0.2f) {
        best = speed;
        bestAt = t;
      }
      // At the governor, or no longer gaining: that is the top speed.
      return speed < truck_.maxspeed - 0.5f && t - bestAt < 10.0;
    });
    figures.topSpeed = truck_.speed;
  }

  void laneChange(Figures& figures) {
    float after = 0.0f;
    hold(0.25f, 1.2, figures.swing, figures.gap);
    hold(-0.25f, 1.2, figures.swing, figures.gap);
    hold(0.0f, 4.0, after, figures.gap);
    hold(0.0f, 6.0, figures.settled, figures.gap);
  }

  void brake(Figures& figures) {
    // Up to 80 km/h again if the lane change cost speed (a rig that cannot brakes from its own).
    truck_.steerInput = 0.0f;
    truck_.gasInput = 1.0f;
    run(60.0, [&](double) { return truck_.speed < 81.0f; });
    truck_.gasInput = 0.0f;
    truck_.brakeInput = 1.0f;
    double from = -1.0;
    float fromSpeed = 0.0f;
    const double until = run(30.0, [&](double t) {
      if (from < 0.0 && truck_.speed <= 80.0f) {
        from = t;
        fromSpeed = truck_.speed;
      }
      return truck_.speed > 10.0f;
    });
    if (from >= 0.0 && until > from)
      figures.braking = float((fromSpeed - 10.0) / 3.6 / (until - from));
    truck_.brakeInput = 0.0f;
  }

 private:
  void hold(float steer, double seconds, float& widest, float& gap) {
    truck_.steerInput = steer;
    run(seconds, [&](double) {
      widest = std::max(widest, std::fabs(trailer_.articulationAngle()));
      gap = std::max(gap, hitchGap());
      return true;
    });
  }
  float hitchGap() const {
    const glm::vec3 a = truck_.gameObject().find("Static/ConnectPoint")->transform().position();
    const glm::vec3 b = trailer_.gameObject().find("Static/ConnectPoint")->transform().position();
    return glm::length(a - b);
  }

  Options options_;
  VehicleController& truck_;
  VehicleTrailer& trailer_;
};

}  // namespace detail

// Hitches "Truck/<truck>" to "Trailer/<trailer>" and drives the whole programme; the scene and
// physics are the engine's own and are reset before and after.
inline Figures drive(const std::string& truckName, const std::string& trailerName,
                     const Options& options = {}) {
  Engine::instance().reset();
  VehicleSettings::reset();
  Time::fixedDeltaTime(VehicleSettings::current().fixedTimeStep);
  Figures figures;
  {
    PhysicsSystem physics;
    Scene& scene = Engine::instance().scene();
    detail::ground(scene);
    GameObject* truck = resources::instantiate("Truck/" + truckName, glm::vec3(0, 0.05f, -2700.0f),
                                               glm::quat(1, 0, 0, 0));
    GameObject* trailer = resources::instantiate("Trailer/" + trailerName);
    VehicleController* controller = truck ? truck->getComponent<VehicleController>() : nullptr;
    VehicleTrailer* hitch = trailer ? trailer->getComponent<VehicleTrailer>() : nullptr;
    if (controller && hitch) {
      // The game's hitch formula: the truck's hitch point plus the trailer's own, turned back.
      const glm::vec3 p = truck->find("Static/ConnectPoint")->transform().position();
      const glm::vec3 l = trailer->find("Static/ConnectPoint")->transform().localPosition();
      trailer->transform().setPosition(p +
                                       glm::angleAxis(glm::radians(-180.0f), glm::vec3(0, 1, 0)) *
                                           glm::vec3(0, std::abs(l.y), l.z));
      // The coupling zones (the trailer's trigger, the truck's plate) are the hitching scene's
      // business; here the rig is hitched by hand.
      truck->find("Static")->setActive(false);
      trailer->find("Static")->setActive(false);
      controller->engineRunning = true;
      controller->semiAutomaticGear = true;
      detail::Session session(options, *controller, *hitch);
      session.run(0.1);
      hitch->connect(*controller);
      session.run(1.5);
      figures.loaded = true;
      figures.governedSpeed = controller->maxspeed;
      session.pullAway(figures);
      session.laneChange(figures);
      session.brake(figures);
    }
    Engine::instance().reset();
  }
  return figures;
}

}  // namespace lh::pairdrive
