// Reading and checking assets/world/europe.json. Content is checked where it enters: each
// problem is reported with the file and the field, and reading goes on so that one run shows
// every mistake of a description instead of the first.
#include "world/WorldReader.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace lh::world {

namespace detail {

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string formatNumber(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

bool safeName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('-') == std::string::npos;
}

float normalisedYaw(float yaw) {
  // fmod keeps the sign of yaw, so a negative remainder is lifted by one turn: -90 gives 270,
  // while 725 gives 5.
  const float wrapped = std::fmod(yaw, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace detail

using namespace detail;

WorldLoad World::load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    WorldLoad result;
    result.errors.push_back(path + ": cannot be opened");
    return result;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  return parse(contents.str(), path);
}

WorldLoad World::parse(std::string_view text, const std::string& fileName) {
  // A new reader for each call keeps errors, node names and a half-filled world of one description
  // out of the next.
  return WorldReader(fileName).read(text);
}

// The order matters: the header supplies the projection and default layout that cities need, and
// the cities' names must be registered before junctions are checked against them. Errors gather in
// errors_ throughout, and a world is handed out only if there are none at the end.
WorldLoad WorldReader::read(std::string_view text) {
  WorldLoad result;
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& failure) {
    result.errors.push_back(fileName_ + ": not valid JSON: " + failure.what());
    return result;
  }
  if (!root.is_object()) {
    result.errors.push_back(fileName_ + ": expected an object at the top");
    return result;
  }
  readHeader(root);
  readCities(root);
  readJunctions(root);
  readRoads(root);
  // Everything below works on the road curves: only with sound nodes and roads.
  if (errors_.empty()) {
    buildGraph();
    checkRoadLengths();
    checkDestinations();
    readStations(root);
    readTunnels(root);
  }
  // Asked a second time because the length, destination, station and tunnel steps can add errors
  // of their own.
  if (errors_.empty()) {
    world_.computeRoutes();
    // Moves the world out of the reader, so one reader serves for one description.
    result.world = std::move(world_);
  }
  result.errors = std::move(errors_);
  return result;
}

// Looks up a required field. Null means the error is already recorded, so callers just give up on
// that value; otherwise the pointer refers into the parsed document and is valid only as long as
// that lives.
const json* WorldReader::member(const json& object, const std::string& path, const char* key) {
  if (!object.is_object() || !object.contains(key)) {
    error(path + "." + key, "missing");
    return nullptr;
  }
  return &object[key];
}

bool WorldReader::number(const json& object, const std::string& path, const char* key, double& out,
                         double minimum, double maximum) {
  const json* value = member(object, path, key);
  if (!value) return false;
  // Both limits are allowed values, and the type is tested first because get would throw on a
  // text. On failure out keeps what the caller put there, which serves as the default.
  if (!value->is_number() || value->get<double>() < minimum || value->get<double>() > maximum) {
    error(path + "." + key, "expected a number from " + formatNumber(minimum) + " to " +
                                formatNumber(maximum) + ", found " + value->dump());
    return false;
  }
  out = value->get<double>();
  return true;
}

bool WorldReader::numberAbove(const json& object, const std::string& path, const char* key,
                              double& out, double above) {
  const json* value = member(object, path, key);
  if (!value) return false;
  // Here the limit itself is refused: with above at 0, a value of 0 fails and 0.001 passes.
  if (!value->is_number() || !(value->get<double>() > above) ||
      !std::isfinite(value->get<double>())) {
    error(path + "." + key,
          "expected a number above " + formatNumber(above) + ", found " + value->dump());
    return false;
  }
  out = value->get<double>();
  return true;
}

bool WorldReader::text(const json& object, const std::string& path, const char* key,
                       std::string& out) {
  const json* value = member(object, path, key);
  if (!value) return false;
  if (!value->is_string()) {
    error(path + "." + key, "expected a text, found " + value->dump());
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool WorldReader::name(const json& object, const std::string& path, const char* key,
                       std::string& out) {
  if (!text(object, path, key, out)) return false;
  // text has already filled out by now, so after a refusal it holds the unusable name and callers
  // must go by the return value.
  if (!safeName(out)) {
    error(path + "." + key, inQuotes(out) + " cannot name a scene object (empty, or holds / or -)");
    return false;
  }
  return true;
}

// Takes the value itself instead of an object and key, so that points can use it for list elements
// as well. out changes only when all three numbers are present.
bool WorldReader::vec3(const json& value, const std::string& path, glm::vec3& out) {
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number()) {
    error(path, "expected [x, y, z] in metres, found " + value.dump());
    return false;
  }
  out = glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
  return true;
}

bool WorldReader::place(const json& object, const std::string& path, double& lat, double& lon) {
  // Both calls run before the results are combined; joined directly with &&, a bad latitude would
  // hide a bad longitude.
  const bool latOk = number(object, path, "lat", lat, -90.0, 90.0);
  const bool lonOk = number(object, path, "lon", lon, -180.0, 180.0);
  return latOk && lonOk;
}

bool WorldReader::zone(const json& object, const std::string& path, const char* key,
                       World::Zone& out) {
  const json* value = member(object, path, key);
  if (!value) return false;
  const std::string field = path + "." + key;
  const json* center = member(*value, field, "center");
  const json* size = member(*value, field, "size");
  if (!center || !size) return false;
  const bool centerOk = vec3(*center, field + ".center", out.center);  // both report
  bool ok = vec3(*size, field + ".size", out.size) && centerOk;
  // Sizes are judged only after both vectors were read, since otherwise out.size may still be the
  // value from before the call.
  if (ok && !(out.size.x > 0.0f && out.size.y > 0.0f && out.size.z > 0.0f)) {
    error(field + ".size", "every side must be above 0");
    ok = false;
  }
  // yaw is optional here, unlike in pose, and counts as 0 when absent. It is assigned each time,
  // so a city's own zone does not inherit the yaw of the default zone it replaces.
  out.yaw =
      value->contains("yaw") && (*value)["yaw"].is_number() ? (*value)["yaw"].get<float>() : 0.0f;
  return ok;
}

bool WorldReader::pose(const json& object, const std::string& path, const char* key,
                       World::Pose& out) {
  const json* value = member(object, path, key);
  if (!value) return false;
  const std::string field = path + "." + key;
  const json* position = member(*value, field, "position");
  double yaw = 0.0;
  const bool yawOk = number(*value, field, "yaw", yaw, -360.0, 360.0);
  out.yaw = static_cast<float>(yaw);
  // yawOk stands last so that a bad yaw does not keep the position from being checked and reported
  // too.
  return position && vec3(*position, field + ".position", out.position) && yawOk;
}

bool WorldReader::points(const json& object, const std::string& path, const char* key,
                         std::vector<glm::vec3>& out) {
  const json* value = member(object, path, key);
  if (!value) return false;
  if (!value->is_array()) {
    error(path + "." + key, "expected a list of [x, y, z]");
    return false;
  }
  // The new list replaces the old one, so a city's own via points do not add to the default ones.
  // An empty list is valid and gives a path without via points.
  out.clear();
  bool ok = true;
  for (std::size_t i = 0; i < value->size(); ++i) {
    glm::vec3 point;
    // The index goes into the path, as in exitVia[2], and a bad point is left out while the rest
    // are still read; on false, out may therefore be shorter than the list.
    if (vec3((*value)[i], path + "." + key + "[" + std::to_string(i) + "]", point)) {
      out.push_back(point);
    } else {
      ok = false;
    }
  }
  return ok;
}

// Returns null both for a missing list and for a value of another type, with the error recorded
// either way, so callers need only one test.
const json* WorldReader::array(const json& root, const char* key) {
  const json* value = member(root, "(top)", key);
  if (value && !value->is_array()) {
    error(key, "expected a list");
    return nullptr;
  }
  return value;
}

void WorldReader::readHeader(const json& root) {
  // These starting values stay in force when a header field is missing or wrong. Cities and
  // junctions can then still be projected and checked, and the recorded error keeps the resulting
  // world from being returned.
  double scale = 1.0, lat = 0.0, lon = 0.0, offset = 0.0, minimumTunnel = 0.0;
  if (const json* mapScale = member(root, "(top)", "mapScale")) {
    numberAbove(*mapScale, "mapScale", "realMetresPerGameMetre", scale, 0.0);
  }
  world_.realMetresPerGameMetre_ = static_cast<float>(scale);
  if (const json* projection = member(root, "(top)", "projection")) {
    number(*projection, "projection", "originLat", lat, -90.0, 90.0);
    number(*projection, "projection", "originLon", lon, -180.0, 180.0);
  }
  world_.originLat_ = lat;
  world_.originLon_ = lon;
  if (const json* layout = member(root, "(top)", "cityLayout")) {
    readLayout(*layout, "cityLayout", defaultLayout_, true);
  }
  if (const json* stations = member(root, "(top)", "stationLayout")) {
    numberAbove(*stations, "stationLayout", "offset", offset, 0.0);
    const json* size = member(*stations, "stationLayout", "size");
    if (size) vec3(*size, "stationLayout.size", stationSize_);
  }
  stationOffset_ = static_cast<float>(offset);
  if (const json* tunnels = member(root, "(top)", "tunnelLayout")) {
    numberAbove(*tunnels, "tunnelLayout", "minimumLength", minimumTunnel, 0.0);
  }
  minimumTunnel_ = static_cast<float>(minimumTunnel);
}

void WorldReader::readLayout(const json& object, const std::string& path, LocalLayout& layout,
                             bool required) {
  // With required set, an absent key is passed on to its reader, which reports it as missing.
  // Without it, an absent key is skipped and layout keeps the value it came with, so a city states
  // only what differs from the default.
  auto wanted = [&](const char* key) { return required || object.contains(key); };
  if (wanted("zone")) zone(object, path, "zone", layout.zone);
  if (wanted("loadZone")) zone(object, path, "loadZone", layout.loadZone);
  if (wanted("jobPoint")) zone(object, path, "jobPoint", layout.jobPoint);
  if (wanted("deliverArea")) zone(object, path, "deliverArea", layout.deliverArea);
  if (wanted("parkPoint")) pose(object, path, "parkPoint", layout.parkPoint);
  if (wanted("trailerSpawn")) pose(object, path, "trailerSpawn", layout.trailerSpawn);
  if (wanted("truckSpawn")) pose(object, path, "truckSpawn", layout.truckSpawn);
  if (wanted("exitVia")) points(object, path, "exitVia", layout.exitVia);
  if (wanted("enterVia")) points(object, path, "enterVia", layout.enterVia);
}

void WorldReader::readCities(const json& root) {
  const json* list = array(root, "cities");
  if (!list) return;
  // A wrong count is reported but does not stop the loop, so the entries that are there still get
  // their own checks.
  if (list->size() != state::Custom::allCities().size()) {
    error("cities", "expected the " + std::to_string(state::Custom::allCities().size()) +
                        " cities of the game, found " + std::to_string(list->size()));
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    readCity((*list)[i], "cities[" + std::to_string(i) + "]", i);
  }
}

void WorldReader::readCity(const json& entry, const std::string& path, std::size_t index) {
  World::City city;
  if (!text(entry, path, "name", city.name)) return;
  const std::size_t count = state::Custom::allCities().size();
  // The index test comes first so that cityValue is not asked for a city beyond the game's list.
  // An entry out of order is dropped here, and its error stops the later steps, which would
  // otherwise meet a shorter cities_.
  if (index >= count || city.name != state::Custom::cityName(World::cityValue(index))) {
    const std::string wanted =
        index < count ? inQuotes(std::string(state::Custom::cityName(World::cityValue(index))))
                      : "no further city";
    error(path + ".name", "expected " + wanted +
                              " here (the cities follow the game's fixed order, Berlin to "
                              "Vienna), found " +
                              inQuotes(city.name));
    return;
  }
  // From here on messages carry the name as well as the index, as in cities[0] (Berlin).heading.
  const std::string field = path + " (" + city.name + ")";
  double heading = 0.0;
  place(entry, field, city.lat, city.lon);
  number(entry, field, "heading", heading, -360.0, 360.0);
  city.heading = normalisedYaw(static_cast<float>(heading));
  city.position = world_.project(city.lat, city.lon);

  // A copy, so that one city's overrides do not leak into the defaults used for the next.
  LocalLayout layout = defaultLayout_;
  if (entry.contains("layout")) readLayout(entry["layout"], field + ".layout", layout, false);
  placeCity(city, layout);
  // Needs the positions placeCity has just computed: the checks compare places in world
  // coordinates, not in the layout's own.
  checkCityLayout(city, field);
  if (const json* table = member(entry, field, "destinations")) {
    readDestinations(*table, field + ".destinations", city);
  }
  nodeNames_.insert(city.name);
  // Pushed together with the city below, so both lists share their indices.
  cityPaths_.push_back(field);
  world_.cities_.push_back(std::move(city));
}

void WorldReader::placeCity(World::City& city, const LocalLayout& layout) {
  // Turns layout coordinates about the hub by the city's heading. At heading 90, a local point (0,
  // 0, 10) becomes (10, 0, 0), so for a hub at (1000, 0, 2000) it lands at (1010, 0, 2000).
  const glm::quat turn = glm::angleAxis(glm::radians(city.heading), glm::vec3(0, 1, 0));
  auto point = [&](const glm::vec3& local) { return city.position + turn * local; };
  auto zoneOf = [&](const World::Zone& local) {
    // The size stays as it is because the zone carries its own yaw; that adds up with the heading
    // and is wrapped, so a local 300 at heading 90 becomes 30.
    return World::Zone{point(local.center), local.size, normalisedYaw(local.yaw + city.heading)};
  };
  auto poseOf = [&](const World::Pose& local) {
    return World::Pose{point(local.position), normalisedYaw(local.yaw + city.heading)};
  };
  city.zone = zoneOf(layout.zone);
  city.loadZone = zoneOf(layout.loadZone);
  city.jobPoint = zoneOf(layout.jobPoint);
  city.deliverArea = zoneOf(layout.deliverArea);
  city.parkPoint = poseOf(layout.parkPoint);
  city.trailerSpawn = poseOf(layout.trailerSpawn);
  city.truckSpawn = poseOf(layout.truckSpawn);
  city.exitPath = {city.trailerSpawn.position};
  for (const glm::vec3& via : layout.exitVia) city.exitPath.push_back(point(via));
  city.exitPath.push_back(city.position);
  // Runs from the parking place out to the hub, although a truck arrives the other way: both paths
  // end at city.position, and enterVia must be listed in that outward order. The spawn and parking
  // poses have to be placed before either path is built.
  city.enterPath = {city.parkPoint.position};
  for (const glm::vec3& via : layout.enterVia) city.enterPath.push_back(point(via));
  city.enterPath.push_back(city.position);
}

void WorldReader::checkCityLayout(const World::City& city, const std::string& path) {
  if (!city.deliverArea.contains(city.parkPoint.position)) {
    error(path + ".parkPoint", "must lie inside the delivery area");
  }
  // Only single points are tested against the city zone. For the delivery area and the job point
  // that is the centre, so their edges may reach outside.
  const std::pair<const char*, glm::vec3> insideCity[] = {
      {"trailerSpawn", city.trailerSpawn.position},
      {"truckSpawn", city.truckSpawn.position},
      {"jobPoint", city.jobPoint.center},
      {"deliverArea", city.deliverArea.center},
  };
  for (const auto& [key, position] : insideCity) {
    if (!city.zone.contains(position)) error(path + "." + key, "must lie inside the city zone");
  }
  const float separation = glm::length(city.truckSpawn.position - city.trailerSpawn.position);
  // The distance is measured in a straight line, height included, and exactly the minimum is
  // accepted.
  if (separation < kMinimumSpawnSeparation) {
    error(path + ".truckSpawn", "only " + formatNumber(separation) +
                                    " m from the trailer spawn; needs at least " +
                                    formatNumber(kMinimumSpawnSeparation));
  }
}

void WorldReader::readDestinations(const json& table, const std::string& path, World::City& city) {
  if (!table.is_object()) {
    error(path, "expected an object of city name to km");
    return;
  }
  // This first pass judges what the table lists, without stopping at a bad entry; the second goes
  // through the game's cities to find what is absent and to fill the destinations.
  for (const auto& [key, value] : table.items()) {
    const bool known = state::Custom::cityFromName(key).has_value();
    if (!known) error(path + "." + key, "not one of the game's cities");
    if (key == city.name) error(path + "." + key, "a city is not a destination of its own");
    // The integer test must come first, as get would throw on a text. A value written as 500.0 is
    // refused too, because JSON parsing stores it as a float.
    if (!value.is_number_integer() || value.get<long long>() <= 0 ||
        value.get<long long>() > 100000) {
      error(path + "." + key, "expected a whole number of km above 0, found " + value.dump());
    }
  }
  // Walking the game's list instead of the table puts the destinations in the game's fixed order,
  // whatever the order in the file.
  for (state::Custom::Cities value : state::Custom::allCities()) {
    const std::string other(state::Custom::cityName(value));
    if (other == city.name) continue;
    if (!table.contains(other)) {
      error(path, "missing " + other + " (every other city must be listed)");
    } else if (table[other].is_number_integer()) {
      city.destinations.push_back(World::Destination{other, table[other].get<int>()});
    }
  }
}

void WorldReader::readJunctions(const json& root) {
  const json* list = array(root, "junctions");
  if (!list) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    const std::string path = "junctions[" + std::to_string(i) + "]";
    World::Junction junction;
    if (!name(entry, path, "name", junction.name)) continue;
    // insert reports false for a name already in the set, which holds the accepted cities and the
    // junctions read so far, so a repeated name is refused at its second use.
    if (!nodeNames_.insert(junction.name).second) {
      error(path + ".name", inQuotes(junction.name) + " is already a city or junction");
      continue;
    }
    place(entry, path, junction.lat, junction.lon);
    junction.position = world_.project(junction.lat, junction.lon);
    // Kept even when its coordinates were refused: the recorded error already prevents a world
    // from being returned.
    world_.junctions_.push_back(std::move(junction));
  }
}

}  // namespace lh::world
