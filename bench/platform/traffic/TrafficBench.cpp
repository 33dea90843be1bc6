// What the traffic costs a headless frame (60 Hz, physics at the 120 Hz fixed step): the player's
// truck with a loaded trailer, autodriven down a motorway past a junction, with no traffic and
// with 10, 30 and 60 cars around it; and the traffic's own logic alone (its fixed steps and its
// frame update) for the same numbers of cars.
#include <benchmark/benchmark.h>

#include "TrafficRig.h"
#include "platform/traffic/TrafficAutopilot.h"

namespace lh {
namespace {

// A motorway 8 km long with a road leaving it halfway.
RoadGraph motorway() {
  RoadGraph graph;
  const RoadNodeId south = graph.addNode("South", {0, 0, -4000});
  const RoadNodeId middle = graph.addNode("Middle", {0, 0, 0});
  const RoadNodeId north = graph.addNode("North", {0, 0, 4000});
  const RoadNodeId east = graph.addNode("East", {3000, 0, 0});
  graph.addEdge("South", south, middle, 30.0f);
  graph.addEdge("North", middle, north, 30.0f);
  graph.addEdge("East", middle, east, 20.0f);
  return graph;
}

struct Drive {
  trafficrig::World world{motorway()};
  VehicleController* truck = nullptr;

  explicit Drive(int cars) {
    truck = &rig::truck(world.scene(), {7.125f, 0.02f, -600.0f}, 8000.0f);
    rig::trailer(world.scene(), *truck).connect(*truck);
    TrafficSpawner& spawner =
        truck->gameObject().addChild("TrafficSpawner").addComponent<TrafficSpawner>();
    spawner.carCount = cars;
    world.traffic().awake();
    world.run(1.0);
    world.traffic().startAutodrive(truck->gameObject(), -1.0f);
    world.run(4.0);  // up to speed, the road filled
  }
};

void frame() { Engine::instance().frame(1.0 / 60.0); }

void report(benchmark::State& state, Drive& drive) {
  state.counters["cars"] = static_cast<double>(drive.world.traffic().cars().size());
  state.counters["kmh"] = drive.truck->speed;
}

void FrameWithoutTraffic(benchmark::State& state) {
  Drive drive(0);
  for (auto _ : state) frame();
  report(state, drive);
}
BENCHMARK(FrameWithoutTraffic)->Unit(benchmark::kMicrosecond);

void FrameWithTraffic(benchmark::State& state) {
  Drive drive(static_cast<int>(state.range(0)));
  for (auto _ : state) frame();
  report(state, drive);
}
BENCHMARK(FrameWithTraffic)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// The traffic's share of a frame: two fixed steps and one update, outside the engine's loop so
// that nothing else is timed. The physics does not step between them; the cars move all the same.
void TrafficLogicPerFrame(benchmark::State& state) {
  Drive drive(static_cast<int>(state.range(0)));
  TrafficSystem& traffic = drive.world.traffic();
  for (auto _ : state) {
    state.PauseTiming();
    frame();  // the world moves on as in a game
    state.ResumeTiming();
    Time::beginFixedStep();
    traffic.fixedUpdate();
    traffic.fixedUpdate();
    Time::endFixedStep();
    traffic.update();
  }
  report(state, drive);
}
BENCHMARK(TrafficLogicPerFrame)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh

BENCHMARK_MAIN();
