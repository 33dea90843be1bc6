// Cost of the vehicle model per 120 Hz physics step: the player's truck with its loaded trailer,
// and thirty computer-driven cars of the traffic around it (both with the whole engine frame:
// fixed update, physics step and the per-frame update).
#include <benchmark/benchmark.h>

#include "VehicleRig.h"

namespace lh {
namespace {

VehicleController& car(Scene& scene, glm::vec3 at) {
  VehicleController& c = rig::truck(scene, at, 1400.0f);
  c.AIController = true;
  c.maxspeed = 50.0f;
  c.brakeTorque = 2500.0f;
  c.gasInput = 0.6f;
  c.steerInput = 0.2f;  // round and round, so a long run stays on the ground
  // A car has two axles.
  for (const char* path : {"Wheel Colliders/RL2", "Wheel Colliders/RR2"}) {
    destroy(*c.gameObject().find(path));
  }
  for (VehicleWheel* w : c.gameObject().getComponentsInChildren<VehicleWheel>()) {
    w->design.radius = 0.33f;
    w->design.spring = 40000.0f;
    w->design.damper = 4000.0f;
    w->design.inertia = 1.5f;
    w->design.nominalLoad = 3500.0f;
  }
  return c;
}

void stepOnce() { Engine::instance().frame(1.0 / 120.0); }

void TruckWithTrailerStep(benchmark::State& state) {
  rig::World world;
  rig::ground(world.scene());
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, -2500.0f});
  rig::trailer(world.scene(), truck).connect(truck);
  world.run(1.0);
  truck.maxspeed = 40.0f;
  truck.gasInput = 1.0f;
  truck.steerInput = 0.15f;  // a circle of about 70 m, so a long run stays on the ground
  for (auto _ : state) stepOnce();
  state.counters["kmh"] = truck.speed;
}
BENCHMARK(TruckWithTrailerStep)->Unit(benchmark::kMicrosecond);

void ThirtyTrafficCarsStep(benchmark::State& state) {
  rig::World world;
  rig::ground(world.scene());
  for (int i = 0; i < 30; ++i) {
    car(world.scene(), {float(i % 6) * 150.0f - 400.0f, 0.05f, float(i / 6) * 150.0f - 400.0f});
  }
  world.run(1.0);
  for (auto _ : state) stepOnce();
  state.counters["kmh"] = world.scene().findObjectOfType<VehicleController>()->speed;
}
BENCHMARK(ThirtyTrafficCarsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh

BENCHMARK_MAIN();
