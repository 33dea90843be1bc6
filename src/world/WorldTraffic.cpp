/*
 * Turns the world's road graph into traffic lanes and drives the player's truck through the
 * running traffic system. Lane building needs only the world and its ground, while autodrive and
 * the report look up the current TrafficSystem on each call and cope with there being none. A
 * start of autodrive gathers the truck, then the held job's roads as a plan, and hands both to the
 * traffic system, which also keeps the figures the report prints.
 */
#include "world/WorldTraffic.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/traffic/TrafficAutopilot.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "world/WorldBuilder.h"

namespace lh::world {
namespace {

// Motorway speed for cars: 90 km/h on the game's compact roads; drivers vary around it and
// lorries keep to their limiter.
constexpr float kSpeedLimit = 25.0f;

// Looks only at the direct children of "Truck" and takes the first with a VehicleController; null
// when the holder or such a child is absent.
VehicleController* playerTruck() {
  GameObject* holder = lh::find("Truck");
  if (!holder) return nullptr;
  for (const auto& child : holder->children()) {
    if (auto* controller = child->getComponent<VehicleController>()) return controller;
  }
  return nullptr;
}

}  // namespace

LaneNetwork trafficLanes(const World& world, const WorldGround& ground) {
  LaneLayout layout;
  // Lane centres, outer lane first: half a lane width past the reservation for the inner one, one
  // and a half for the outer, so neighbouring centres lie exactly one lane width apart.
  layout.laneOffsets = {kReservationHalf + 1.5f * kLaneWidth, kReservationHalf + 0.5f * kLaneWidth};
  layout.laneWidth = kLaneWidth;
  layout.junctionReach = kJunctionReach;
  layout.speedLimit = kSpeedLimit;
  layout.lift = kRoadLift;
  // As close as the road's own mesh is laid (6 m), so the lanes keep to its surface where the
  // level bends at the edge of a city's plateau.
  layout.sampleSpacing = 4.0f;
  return LaneNetwork::fromRoads(world.graph(), layout,
                                [&ground](float x, float z) { return ground.roadLevel(x, z); });
}

std::vector<RoadEdgeId> jobRoads(const World& world) {
  // Job number 0 stands for no held job, so the stored city names are not looked at.
  if (state::Prefs::Job::JobID() == 0) return {};
  const auto from = world.cityIndex(state::Prefs::Job::From());
  const auto to = world.cityIndex(state::Prefs::Job::To());
  if (!from || !to || *from == *to) return {};
  std::vector<RoadEdgeId> roads;
  for (const RoadStep& step : world.route(*from, *to).steps) roads.push_back(step.edge);
  return roads;
}

bool autodrive(std::optional<double> seconds) {
  TrafficSystem* traffic = TrafficSystem::current();
  if (!traffic) return false;
  // Handing back comes before the truck lookup, so it succeeds even with no truck in the scene.
  if (!seconds) {
    traffic->stopAutodrive();
    return true;
  }
  VehicleController* truck = playerTruck();
  if (!truck) return false;
  const WorldBuilder* builder = WorldBuilder::current();
  // A missing world or job only empties the plan; the drive is still attempted.
  const std::vector<RoadEdgeId> planned =
      builder && builder->world() ? jobRoads(*builder->world()) : std::vector<RoadEdgeId>{};
  return traffic->startAutodrive(truck->gameObject(), static_cast<float>(*seconds), planned);
}

std::vector<std::string> trafficReport() {
  const TrafficSystem* traffic = TrafficSystem::current();
  if (!traffic) return {"Traffic = none"};
  const TrafficHealth& h = traffic->health();
  // The metres are cut to a whole number but compared unrounded: 500.7 prints as 500 and still
  // counts as over 500 m, while exactly 500 does not.
  return {"Traffic cars = " + std::to_string(h.mostCars),
          "Traffic overlaps = " + std::to_string(h.overlaps),
          "Traffic off road = " + std::to_string(h.offRoad),
          "Traffic under ground = " + std::to_string(h.underGround),
          "Traffic cars where no ground is loaded = " + std::to_string(h.groundUnknown),
          "Traffic knocked = " + std::to_string(h.knocked),
          "Autodriven metres = " + std::to_string(static_cast<int>(traffic->autodrivenMetres())),
          std::string("Autodrive over 500 m = ") +
              (traffic->autodrivenMetres() > 500.0 ? "true" : "false"),
          std::string("Autodrive over 1 km = ") +
              (traffic->autodrivenMetres() > 1000.0 ? "true" : "false")};
}

}  // namespace lh::world
