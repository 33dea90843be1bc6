// The invisible side of the world: trigger zones, spawn points and the start point, under
// "Areas". Each zone is a box trigger with a WorldZone telling what it is.
#include "platform/core/ComponentRegistry.h"
#include "world/LoadMap.h"
#include "world/RoadPose.h"
#include "world/WorldBuilding.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <cmath>

namespace lh::world {

namespace detail {
namespace {

// A countryside region is switched on from this far outside its square, so the land ahead is
// in place before the truck can see its edge.
constexpr float kLoadMargin = 420.0f;
constexpr float kLoadHeight = 800.0f;

// A truck is put down this far above the ground and settles onto its springs.
constexpr float kDropOnto = 0.5f;

lh::GameObject& spawn(lh::GameObject& parent, const std::string& name, const World::Pose& pose,
                      float level, float above = kDropOnto) {
  lh::GameObject& point = parent.addChild(name);
  point.transform().setPosition({pose.position.x, level + above, pose.position.z});
  point.transform().setEulerAngles({0.0f, pose.yaw, 0.0f});
  return point;
}

// A map-region zone: the LoadMap on it shows and hides `region` as the truck comes and goes.
void loadZone(lh::GameObject& loads, const std::string& region, const World::Zone& zone,
              float level) {
  lh::GameObject& object = zoneObject(loads, region + "Load", zone, level, "Load");
  object.getComponent<WorldZone>()->region = region;
  object.addComponent<LoadMap>();
}

void addCityAreas(Build& build, lh::GameObject& areas) {
  lh::GameObject& cities = child(areas, "Cities");
  lh::GameObject& deliver = child(areas, "DeliverAreas");
  lh::GameObject& spawns = child(areas, "SpawnPoints");
  lh::GameObject& loads = child(areas, "MapLoad");
  for (const World::City& city : build.world.cities()) {
    const float level = build.ground.roadLevel(city.position.x, city.position.z) + kRoadLift;
    lh::GameObject& zone = zoneObject(cities, city.name, city.zone, level, "City");
    zone.getComponent<WorldZone>()->jobs = city.destinations;
    lh::addRegisteredComponent(zone, "SetCity", {{"jobs", city.destinations}});
    lh::GameObject& area = zoneObject(deliver, city.name, city.deliverArea, level, "DeliverArea");
    lh::addRegisteredComponent(area, "DeliverArea");
    lh::GameObject& park = area.addChild("ParkPoint");
    park.transform().setPosition({city.parkPoint.position.x, level, city.parkPoint.position.z});
    park.transform().setEulerAngles({0.0f, city.parkPoint.yaw, 0.0f});
    lh::GameObject& group = spawns.addChild(city.name);
    // A waiting trailer is kinematic and stays where it is put: its spot is on the yard itself,
    // where its wheels and landing legs stand.
    spawn(group, "TrailerSpawn", city.trailerSpawn, level, kYardTop);
    spawn(group, "TruckSpawn", city.truckSpawn, level);
    loadZone(loads, city.name, city.loadZone, level);
  }
}

void addRegionLoads(Build& build, lh::GameObject& areas) {
  lh::GameObject& loads = child(areas, "MapLoad");
  for (int y = build.regions.first().y; y <= build.regions.last().y; ++y) {
    for (int x = build.regions.first().x; x <= build.regions.last().x; ++x) {
      const std::string region = build.regions.name({x, y});
      const glm::vec3 centre((float(x) + 0.5f) * kRegionSize, 0.0f,
                             (float(y) + 0.5f) * kRegionSize);
      const World::Zone zone{
          centre,
          glm::vec3(kRegionSize + 2 * kLoadMargin, kLoadHeight, kRegionSize + 2 * kLoadMargin), 0};
      loadZone(loads, region, zone, 0.0f);
    }
  }
}

void addRoadZones(Build& build, lh::GameObject& areas) {
  lh::GameObject& tunnels = child(areas, "Tunnels");
  for (const World::Tunnel& tunnel : build.world.tunnels()) {
    glm::vec3 along = tunnel.end - tunnel.start;
    along.y = 0.0f;
    const glm::vec3 middle = build.ground.onRoad(0.5f * (tunnel.start + tunnel.end));
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    // Straight box over a curved bore: a little longer than the chord covers its ends.
    const World::Zone zone{
        middle + glm::vec3(0, 4, 0), {2 * kCarriagewayEdge + 2, 9, glm::length(along) + 12}, yaw};
    lh::addRegisteredComponent(zoneObject(tunnels, tunnel.name, zone, 0.0f, "Tunnel"),
                               "TunnelEnterExit");
  }
  lh::GameObject& stations = child(areas, "Stations");
  for (const World::Station& station : build.world.stations()) {
    const float level = build.ground.roadLevel(station.pose.position.x, station.pose.position.z);
    lh::GameObject& zone = zoneObject(stations, station.name, station.zone, level, "Station");
    WorldZone& data = *zone.getComponent<WorldZone>();
    data.Type = station.Type;
    data.price = station.price;
    lh::addRegisteredComponent(zone, "RepairAndGas",
                               {{"Type", station.Type}, {"price", station.price}});
  }
}

}  // namespace

void addAreas(Build& build) {
  lh::GameObject& areas = *build.result.areas;
  addCityAreas(build, areas);
  addRegionLoads(build, areas);
  addRoadZones(build, areas);
  const World::City* start = build.world.city(build.options.startCity);
  if (!start) start = &build.world.cities().front();
  // A first drive starts on the road out of the city, where the yard's street leads, so gas
  // alone drives along the carriageway instead of across it into the central reservation.
  const std::optional<World::Pose> onRoad =
      cityExitPose(build.world, build.ground, *start, start->heading + 180.0f);
  const World::Pose pose = onRoad ? *onRoad : start->truckSpawn;
  const float level = onRoad ? onRoad->position.y
                             : build.ground.roadLevel(pose.position.x, pose.position.z) + kRoadLift;
  spawn(areas, "StartPoint", pose, level).tag("SpawnPoint");
}

}  // namespace detail

}  // namespace lh::world
