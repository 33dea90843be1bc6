// Drives the loaded truck by script on a flat test ground and prints how it behaves: 0-80 km/h
// with and without the trailer, top speed, braking distance from 80 km/h, turning circle, the
// trailer's yaw swing after a lane change at 90 km/h, and backing 20 m with the trailer.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VehicleRig.h"

namespace lh {
namespace {

// Plays scripted pedal and steering inputs into a simulated truck and prints what comes of them.
// Each manoeuvre builds its own Rig, which lays the ground, couples the trailer if one is wanted
// and runs the world for 1.5 s before any input is given. The tests then set inputs on the truck,
// advance the world and read back speed, position or trailer angle.
struct Rig {
  rig::World world;
  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
  explicit Rig(bool withTrailer) {
    rig::ground(world.scene());
    truck = &rig::truck(world.scene(), {0.0f, 0.05f, -2800.0f});
    if (withTrailer) {
      trailer = &rig::trailer(world.scene(), *truck);
      trailer->connect(*truck);
    }
    world.run(1.5);
  }
  // Holds full throttle and returns the seconds taken, counted in steps of 1/60 s, or -1 if the
  // limit passes first. The throttle stays down on return, so a caller that wants to brake has to
  // lift it first.
  float accelerateTo(float kmh, float limit = 90.0f) {
    truck->gasInput = 1.0f;
    for (float t = 0.0f; t < limit; t += 1.0f / 60.0f) {
      world.run(1.0 / 60.0);
      if (truck->speed >= kmh) return t;
    }
    return -1.0f;
  }
};

void zeroTo80() {
  for (bool withTrailer : {false, true}) {
    Rig r(withTrailer);
    std::printf("0-80 km/h %-14s %5.1f s\n",
                withTrailer ? "with trailer:" : "solo:", r.accelerateTo(80.0f));
  }
}

void topSpeedAndBraking() {
  Rig r(true);
  // The returned time is dropped: the call is here to hold full throttle for up to 90 s.
  r.accelerateTo(200.0f, 90.0f);
  std::printf("top speed (governed at %.0f): %.1f km/h after 90 s, gear %d, %.0f rpm\n",
              r.truck->maxspeed, r.truck->speed, r.truck->currentGear + 1, r.truck->engineRPM);
  Rig b(true);
  b.accelerateTo(80.0f);
  b.truck->gasInput = 0.0f;
  b.truck->brakeInput = 1.0f;
  glm::vec3 start = b.truck->transform().position();
  float seconds = 0.0f;
  // Below 0.5 km/h counts as stopped, and the 30 s cap ends the loop if the truck never gets that
  // slow.
  while (b.truck->speed > 0.5f && seconds < 30.0f) {
    b.world.run(1.0 / 60.0);
    seconds += 1.0f / 60.0f;
  }
  std::printf("braking 80-0 km/h loaded: %.1f m in %.1f s\n",
              glm::length(b.truck->transform().position() - start), seconds);
}

void turningCircle() {
  Rig r(false);
  r.truck->steerInput = 1.0f;
  r.truck->gasInput = 0.3f;
  // The bounds start inside out, so the first position sampled replaces both.
  glm::vec2 lo(1e9f), hi(-1e9f);
  r.world.run(25.0, [&] {
    r.truck->gasInput = r.truck->speed > 8.0f ? 0.0f : 0.3f;
    glm::vec3 p = r.truck->transform().position();
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
  });
  std::printf("turning circle (full lock, 8 km/h): %.1f m across\n",
              std::max(hi.x - lo.x, hi.y - lo.y));
}

void laneChange() {
  Rig r(true);
  r.accelerateTo(90.0f);
  auto hold = [&](float steer, double seconds, float& widest) {
    r.truck->steerInput = steer;
    r.world.run(seconds, [&] {
      r.truck->gasInput = r.truck->speed > 90.0f ? 0.0f : 0.8f;
      widest = std::max(widest, std::fabs(r.trailer->articulationAngle()));
    });
  };
  float during = 0.0f, after = 0.0f, late = 0.0f;
  hold(0.25f, 1.2, during);
  hold(-0.25f, 1.2, during);
  // The two steering phases share one peak, but after and late each start from zero. The settled
  // figure is therefore the widest angle within the last 6 s, not the angle at the end.
  hold(0.0f, 4.0, after);
  hold(0.0f, 6.0, late);
  std::printf(
      "lane change at 90 km/h: trailer swing %.2f deg, then %.2f deg, settled to %.2f deg\n",
      during, after, late);
}

void reverse20m() {
  Rig r(true);
  r.truck->changeGear(-1);
  r.world.run(0.6);
  glm::vec3 start = r.trailer->transform().position();
  float widest = 0.0f, seconds = 0.0f;
  r.truck->gasInput = 0.35f;
  // Measures how far the trailer is from its start in a straight line, not the path it took.
  while (glm::length(r.trailer->transform().position() - start) < 20.0f && seconds < 60.0f) {
    r.world.run(1.0 / 60.0);
    seconds += 1.0f / 60.0f;
    widest = std::max(widest, std::fabs(r.trailer->articulationAngle()));
  }
  std::printf(
      "reversing 20 m with the trailer: %.1f s, widest articulation %.1f deg, hitch gap %.3f m\n",
      seconds, widest, rig::hitchGap(*r.truck, *r.trailer));
}

}  // namespace
}  // namespace lh

int main() {
  lh::zeroTo80();
  lh::topSpeedAndBraking();
  lh::turningCircle();
  lh::laneChange();
  lh::reverse20m();
  return 0;
}
