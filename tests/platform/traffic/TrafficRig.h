#pragma once
// A small road world for the traffic's tests and benchmarks: roads as a RoadGraph on flat
// ground at height 0, with the engine, physics and registry as the game runs them, and a
// TrafficSystem on "TrafficCarsContainer".
#include "../vehicle/VehicleRig.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficComponents.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNavigation.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/TrafficSystem.h"

#include <glm/geometric.hpp>

namespace lh::trafficrig {

inline void registerComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerRenderComponents(registry);
  registerPhysicsComponents(registry);
  registerTrafficComponents(registry);
}

// Roads meeting at "Middle" (0, 0, 0): "South" 1500 m south, "North" 1500 m north, "East"
// 1200 m east, and "Bend" a quarter circle of 300 m radius from North round to the north-east.
inline RoadGraph crossroads() {
  RoadGraph graph;
  const RoadNodeId middle = graph.addNode("Middle", {0, 0, 0});
  const RoadNodeId south = graph.addNode("South", {0, 0, -1500});
  const RoadNodeId north = graph.addNode("North", {0, 0, 1500});
  const RoadNodeId east = graph.addNode("East", {1200, 0, 0});
  const RoadNodeId bend = graph.addNode("BendEnd", {300, 0, 1800});
  graph.addEdge("SouthRoad", south, middle, 10.0f);
  graph.addEdge("NorthRoad", middle, north, 10.0f);
  graph.addEdge("EastRoad", middle, east, 10.0f);
  std::vector<glm::vec3> arc;
  for (int i = 1; i < 9; ++i) {
    const float a = glm::radians(90.0f * static_cast<float>(i) / 9.0f);
    arc.push_back({300.0f - 300.0f * std::cos(a), 0.0f, 1500.0f + 300.0f * std::sin(a)});
  }
  graph.addEdge("Bend", north, bend, 5.0f, arc);
  return graph;
}

// One long straight road south to north.
inline RoadGraph straight(float length = 3000.0f) {
  RoadGraph graph;
  const RoadNodeId a = graph.addNode("A", {0, 0, -0.5f * length});
  const RoadNodeId b = graph.addNode("B", {0, 0, 0.5f * length});
  graph.addEdge("Road", a, b, 20.0f);
  return graph;
}

inline LaneNetwork lanes(const RoadGraph& graph) {
  return LaneNetwork::fromRoads(graph, LaneLayout{}, [](float, float) { return 0.0f; });
}

class World : public rig::World {
 public:
  explicit World(const RoadGraph& graph)
      : graph_(graph),
        renderer_(std::make_unique<Renderer>(makeNullDevice())),
        render_(std::make_unique<RenderSystem>(*renderer_, [] { return glm::ivec2(640, 360); })) {
    registerComponents();
    rig::ground(scene(), 0.0f, 8000.0f);
    GameObject& container = scene().createObject("TrafficCarsContainer");
    system_ = &container.addComponent<TrafficSystem>();
    system_->setNetwork(lanes(graph));
  }
  ~World() { Engine::instance().reset(); }
  TrafficSystem& traffic() { return *system_; }
  Renderer& renderer() { return *renderer_; }
  const LaneNetwork& network() { return system_->network(); }

  // The lane of `road` driven forward (from the road's first node) or backward, slow lane 0.
  LaneId laneOf(const char* road, bool forward = true, int index = 0) {
    const LaneNetwork& n = network();
    for (std::size_t id = 0; id < n.size(); ++id) {
      const TrafficLane& lane = n.lane(static_cast<LaneId>(id));
      if (lane.connector() || lane.index != index) continue;
      const RoadEdge& edge = graph_.edge(lane.road);
      if (edge.name != road) continue;
      const glm::vec3 start = lane.path.positionAt(0.0f);
      const bool nearFrom = glm::distance(start, graph_.node(edge.from).position) <
                            glm::distance(start, graph_.node(edge.to).position);
      if (nearFrom == forward) return static_cast<LaneId>(id);
    }
    return -1;
  }

  // A car of kind 0 (a hatchback) unless told, on `lane` at `distance`, at `speed`.
  TrafficCar& car(LaneId lane, float distance, float speed, std::size_t kind = 0) {
    TrafficCar* made = system_->spawn(kind, 0, lane, distance, speed);
    if (!made) throw std::runtime_error("place not clear");
    return *made;
  }

 private:
  RoadGraph graph_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderSystem> render_;
  TrafficSystem* system_ = nullptr;
};

inline TrafficDriver& driverOf(TrafficCar& car) {
  return *car.gameObject().getComponent<TrafficDriver>();
}
inline TrafficNavigation& navigationOf(TrafficCar& car) {
  return *car.gameObject().getComponent<TrafficNavigation>();
}

// Metres from the follower's front to the leader's rear, both on one lane.
inline float gapBetween(TrafficCar& follower, TrafficCar& leader) {
  return navigationOf(leader).distance() - leader.overallLength() -
         navigationOf(follower).distance();
}

}  // namespace lh::trafficrig
