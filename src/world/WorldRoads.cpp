// The road half of reading the world description: roads, the graph over them, the destination
// tables checked against it, and the stations and tunnels placed on the road curves.
#include "world/WorldReader.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh::world {

using namespace detail;

// Gathers errors instead of stopping, so one reading can report several mistakes. Cities and
// junctions must be read first, because the road ends are checked against nodeNames_. A road with
// a bad field is still stored, while an entry without a usable id is dropped.
void WorldReader::readRoads(const json& root) {
  const json* list = array(root, "roads");
  if (!list) return;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const std::string path = "roads[" + std::to_string(i) + "]";
    World::Road road;
    if (!name(entry, path, "id", road.id)) continue;
    const std::string field = path + " (" + road.id + ")";
    if (!ids.insert(road.id).second) error(field + ".id", "used by an earlier road too");
    text(entry, field, "label", road.label);
    for (const auto& [key, end] : {std::pair{"from", &road.from}, std::pair{"to", &road.to}}) {
      // The lookup runs only when text() delivered a name, so a missing end draws no message about
      // an unknown place.
      if (text(entry, field, key, *end) && !nodeNames_.count(*end)) {
        error(field + "." + key, inQuotes(*end) + " is neither a city nor a junction");
      }
    }
    if (road.from == road.to) error(field + ".to", "a road must lead to another place");
    double km = 0.0;
    numberAbove(entry, field, "km", km, 0.0);
    road.km = static_cast<float>(km);

    std::vector<glm::vec3> via;
    if (const json* places = member(entry, field, "via"); places && places->is_array()) {
      for (std::size_t j = 0; j < places->size(); ++j) {
        double lat = 0.0, lon = 0.0;
        if (place((*places)[j], field + ".via[" + std::to_string(j) + "]", lat, lon)) {
          via.push_back(world_.project(lat, lon));
        }
      }
    } else if (places) {
      error(field + ".via", "expected a list of places (may be empty)");
    }
    // Both lists grow together, even when via is empty: buildGraph() pairs roads_[i] with
    // roadVia_[i], and pushing one without the other would give later roads the wrong bends.
    world_.roads_.push_back(std::move(road));
    roadVia_.push_back(std::move(via));
  }
}

// Adds all nodes before the first edge, since an edge needs the nodes of both its ends. The
// results of findNode() are dereferenced unchecked, so each road's from and to must name a city or
// junction. readRoads() reports a wrong name but keeps the road, so this must not run after such
// an error.
void WorldReader::buildGraph() {
  for (World::City& city : world_.cities_) {
    city.node = world_.graph_.addNode(city.name, city.position);
  }
  for (World::Junction& junction : world_.junctions_) {
    junction.node = world_.graph_.addNode(junction.name, junction.position);
  }
  for (std::size_t i = 0; i < world_.roads_.size(); ++i) {
    World::Road& road = world_.roads_[i];
    road.edge = world_.graph_.addEdge(road.id, *world_.graph_.findNode(road.from),
                                      *world_.graph_.findNode(road.to), road.km, roadVia_[i]);
  }
}

// Compares the stated km with the curve's length, turned from game units into real km by the map
// scale. At a scale of 20, a curve of 5000 units is 100 km drawn, so anything from 95 to 170 km
// passes.
void WorldReader::checkRoadLengths() {
  for (std::size_t i = 0; i < world_.roads_.size(); ++i) {
    const World::Road& road = world_.roads_[i];
    const float drawnKm = world_.spline(road).length() * world_.mapScale() / 1000.0f;
    const float winding = road.km / drawnKm;
    if (winding < kMinimumWinding || winding > kMaximumWinding) {
      error("roads[" + std::to_string(i) + "] (" + road.id + ").km",
            formatNumber(road.km) + " km against " + formatNumber(std::round(drawnKm)) +
                " km drawn; a real road measures " + formatNumber(kMinimumWinding) + " to " +
                formatNumber(kMaximumWinding) + " times its drawn length");
    }
  }
}

// Checks the cities' distance tables in two ways: against the table of the other city, and against
// the shortest route over the graph. The graph must be built by then, because the costs are looked
// up by each city's node.
void WorldReader::checkDestinations() {
  const auto& cities = world_.cities_;
  if (cities.size() != state::Custom::allCities().size()) return;  // already reported
  for (std::size_t from = 0; from < cities.size(); ++from) {
    // One search per starting city gives the costs to all nodes, so the inner loop just looks them
    // up.
    const std::vector<float> roadKm =
        world_.graph_.costsFrom(cities[from].node, lh::RoadMetric::RealKm);
    for (std::size_t to = 0; to < cities.size(); ++to) {
      if (from == to) continue;
      const std::string field = cityPaths_[from] + ".destinations." + cities[to].name;
      const int km = world_.km(from, to);
      if (km <= 0) continue;  // already reported
      const int back = world_.km(to, from);
      // A missing way back is passed over here. A mismatch is reported twice, once under each of
      // the two cities.
      if (back > 0 && back != km) {
        error(field, std::to_string(km) + " km, but " + cities[to].name + " lists " +
                         std::to_string(back) + " km back");
      }
      const float byRoad = roadKm[static_cast<std::size_t>(cities[to].node)];
      // An infinite cost marks a node the search could not reach. It is tested first, or the
      // message below would print an infinite distance.
      if (std::isinf(byRoad)) {
        error(field, "no road leads there");
      } else if (std::abs(byRoad - static_cast<float>(km)) >
                 World::kDestinationTolerance * static_cast<float>(km)) {
        error(field, std::to_string(km) + " km, but the shortest way over the roads is " +
                         formatNumber(std::round(byRoad)) + " km");
      }
    }
  }
}

// Returns null when the id is missing or unknown; the callers then skip the entry, as it has no
// curve to stand on.
const World::Road* WorldReader::roadField(const json& entry, const std::string& path) {
  std::string id;
  if (!text(entry, path, "road", id)) return nullptr;
  const World::Road* road = world_.road(id);
  if (!road) error(path + ".road", "no road has the id " + inQuotes(id));
  return road;
}

// Finds the point of the road's curve closest to the entry's "near" place. `relative` is written
// only on success, so callers must test the result before using it.
bool WorldReader::snapToRoad(const json& entry, const std::string& path, const World::Road& road,
                             float& relative) {
  const json* near = member(entry, path, "near");
  double lat = 0.0, lon = 0.0;
  if (!near || !place(*near, path + ".near", lat, lon)) return false;
  const lh::SplineNearest nearest = world_.spline(road).nearest(world_.project(lat, lon));
  // The separation is in game units. At a scale of 20, 800 units are 16000 m, which is over the
  // limit and reported as 16 km.
  const double offRoad = static_cast<double>(nearest.separation) * world_.mapScale();
  if (offRoad > kMaximumSnapMetres) {
    error(path + ".near", formatNumber(std::round(offRoad / 1000.0)) + " km from road " +
                              inQuotes(road.id) + "; expected within " +
                              formatNumber(kMaximumSnapMetres / 1000.0) + " km");
    return false;
  }
  relative = nearest.relative;
  return true;
}

void WorldReader::readStations(const json& root) {
  const json* list = array(root, "stations");
  if (!list) return;
  std::set<std::string> names;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const std::string path = "stations[" + std::to_string(i) + "]";
    World::Station station;
    if (!name(entry, path, "name", station.name)) continue;
    const std::string field = path + " (" + station.name + ")";
    if (!names.insert(station.name).second) error(field + ".name", "used by an earlier station");
    if (text(entry, field, "Type", station.Type) && station.Type != "Repair" &&
        station.Type != "Gas") {
      error(field + ".Type", "expected \"Repair\" or \"Gas\", found " + inQuotes(station.Type));
    }
    double price = 0.0;
    numberAbove(entry, field, "price", price, 0.0);
    station.price = static_cast<float>(price);
    std::string side;
    if (text(entry, field, "side", side) && side != "left" && side != "right") {
      error(field + ".side", "expected \"left\" or \"right\", found " + inQuotes(side));
    }
    // Anything but "left" counts as right, including a missing or misspelt side.
    station.rightSide = side != "left";
    const World::Road* road = roadField(entry, field);
    // Without a point on a road there is no pose to work out, so the station is dropped; wrong
    // fields before this are reported but do not drop it.
    if (!road || !snapToRoad(entry, field, *road, station.relative)) continue;
    station.road = road->id;

    const lh::SplineSample at = world_.spline(*road).sampleAt(station.relative);
    // With up (0, 1, 0) and a tangent along +z this gives +x, the right-hand side of the road's
    // direction.
    const glm::vec3 right = glm::cross(at.up, at.tangent);
    station.pose.position =
        at.position + right * (station.rightSide ? 1.0f : -1.0f) * stationOffset_;
    // The yaw follows the curve on both sides of the road: +z gives 0 degrees, +x gives 90. A
    // left-hand station is not turned round here.
    station.pose.yaw = normalisedYaw(glm::degrees(std::atan2(at.tangent.x, at.tangent.z)));
    // The zone stands on the ground rather than half in it.
    station.zone = World::Zone{station.pose.position + glm::vec3(0, 0.5f * stationSize_.y, 0),
                               stationSize_, station.pose.yaw};
    world_.stations_.push_back(std::move(station));
  }
}

void WorldReader::readTunnels(const json& root) {
  const json* list = array(root, "tunnels");
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const std::string path = "tunnels[" + std::to_string(i) + "]";
    World::Tunnel tunnel;
    if (!name(entry, path, "name", tunnel.name)) continue;
    const std::string field = path + " (" + tunnel.name + ")";
    double km = 0.0;
    if (!numberAbove(entry, field, "km", km, 0.0)) continue;
    tunnel.realKm = static_cast<float>(km);
    float centre = 0.0f;
    const World::Road* road = roadField(entry, field);
    if (!road || !snapToRoad(entry, field, *road, centre)) continue;
    tunnel.road = road->id;

    // On a 100 km road drawn 5000 units long, a 2 km tunnel becomes 100 units. A shorter result is
    // raised to minimumTunnel_, while realKm keeps the stated figure.
    const lh::Spline& curve = world_.spline(*road);
    // Real length to game length at this road's own ratio, so the tunnel keeps its share.
    const float length = std::max(minimumTunnel_, tunnel.realKm / road->km * curve.length());
    // Past this check `half` is below 0.5. Otherwise the clamp below could get an upper bound
    // under its lower one, which std::clamp does not allow.
    if (length >= curve.length()) {
      error(field + ".km", "the tunnel would be as long as its whole road");
      continue;
    }
    const float half = 0.5f * length / curve.length();
    // A tunnel near a road's end is shifted, not cut. With half = 0.01 and centre = 0.005 the
    // start would be -0.005; it becomes 0 and the end 0.02.
    const float from = std::clamp(centre - half, 0.0f, 1.0f - 2.0f * half);
    tunnel.fromRelative = from;
    tunnel.toRelative = from + 2.0f * half;
    tunnel.start = curve.positionAt(tunnel.fromRelative);
    tunnel.end = curve.positionAt(tunnel.toRelative);
    tunnel.length = length;
    world_.tunnels_.push_back(std::move(tunnel));
  }
}

}  // namespace lh::world
