#pragma once
// The road world as assets/world/europe.json describes it: the nine cities with their layouts
// and destination tables, junctions, roads, stations and tunnels, all placed in game space, and
// the route between every pair of cities computed as a shortest path over the roads. The world
// builder expands this into scene objects; the job board reads the destination tables from the
// scene it builds, so this is the one place where the world is written down.
//
// Game space: metres, left-handed, y up, x east, z north. Yaw in degrees (0 north, 90 east).
#include "platform/splines/RoadGraph.h"
#include "state/Custom.h"

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh::world {

struct WorldLoad;

class World {
 public:
  // The description lists the cities in the order of `Custom::Cities` (Berlin 0 ... Vienna 8),
  // so a city's index here is its enumeration value.
  static state::Custom::Cities cityValue(std::size_t index) {
    return state::Custom::allCities().at(index);
  }

  // Destination tables and the roads' shortest paths may differ by at most this share; beyond
  // it one of them is mistyped.
  static constexpr float kDestinationTolerance = 0.15f;

  struct Pose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
  };
  // A box zone: centre, full size along its own axes, turned by yaw about y.
  struct Zone {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    float yaw = 0.0f;
    bool contains(const glm::vec3& point) const;
  };
  // One entry of a city's destination table (`SetCity.Job`: `City`, `Km`).
  struct Destination {
    std::string City;
    int Km = 0;
  };
  struct City {
    std::string name;
    double lat = 0.0, lon = 0.0;
    float heading = 0.0f;  // yaw of the city street leaving the hub
    glm::vec3 position{0.0f};
    lh::RoadNodeId node = -1;
    Zone zone;         // "Areas/Cities/<city>"
    Zone loadZone;     // "<city>Load"
    Zone jobPoint;     // "Map/Cities/<city>/<city>Repair/Jobs"
    Zone deliverArea;  // "Areas/DeliverAreas/<city>"
    Pose parkPoint;    // its "ParkPoint"
    Pose trailerSpawn, truckSpawn;
    // The city's own streets, both listed from the city out to its hub: the exit is driven in
    // this order, the entry (from the hub to the park point) against it.
    std::vector<glm::vec3> exitPath;
    std::vector<glm::vec3> enterPath;
    std::vector<Destination> destinations;  // every other city, in city order
  };
  struct Junction {
    std::string name;
    double lat = 0.0, lon = 0.0;
    glm::vec3 position{0.0f};
    lh::RoadNodeId node = -1;
  };
  struct Road {
    std::string id;     // unique, safe as an object name
    std::string label;  // motorway numbers, for signs
    std::string from, to;
    float km = 0.0f;
    lh::RoadEdgeId edge = -1;
  };
  // A fuel or repair station (`RepairAndGas` with its `Type` and `price`).
  struct Station {
    std::string name;
    std::string road;
    std::string Type;  // "Repair" or "Gas"
    float price = 1.0f;
    bool rightSide = true;  // of the road's direction from `from` to `to`
    float relative = 0.0f;  // where along the road, 0..1
    Pose pose;              // facing along the road
    Zone zone;
  };
  struct Tunnel {
    std::string name;
    std::string road;
    float realKm = 0.0f;
    float fromRelative = 0.0f, toRelative = 0.0f;  // along the road, from < to
    glm::vec3 start{0.0f}, end{0.0f};
    float length = 0.0f;  // game metres
  };
  // The cities for which a road piece is part of the route (`NavigationPath.Navigate`).
  struct Navigate {
    std::string From;
    std::vector<std::string> To;
  };
  // A change from one road to the next at a junction or city hub on some route.
  struct Turn {
    lh::RoadNodeId node = -1;
    lh::RoadStep in, out;
    std::vector<Navigate> NavigateTo;
  };

  // Reads and checks a description; every problem found is reported, naming file and field.
  static WorldLoad load(const std::string& path);
  static WorldLoad parse(std::string_view text, const std::string& fileName);

  float mapScale() const { return realMetresPerGameMetre_; }
  // Game position of a place on the Earth (y = 0).
  glm::vec3 project(double lat, double lon) const;

  const std::vector<City>& cities() const { return cities_; }
  const City* city(std::string_view name) const;
  std::optional<std::size_t> cityIndex(std::string_view name) const;
  const std::vector<Junction>& junctions() const { return junctions_; }
  const std::vector<Road>& roads() const { return roads_; }
  const Road* road(std::string_view id) const;
  const std::vector<Station>& stations() const { return stations_; }
  const std::vector<Tunnel>& tunnels() const { return tunnels_; }
  const lh::RoadGraph& graph() const { return graph_; }
  const lh::Spline& spline(const Road& road) const { return graph_.edge(road.edge).spline; }

  // Destination-table distance in real km, or 0 for the same city.
  int km(std::size_t from, std::size_t to) const;
  // The shortest route between two cities by real km (every pair is connected in a loaded world).
  const lh::RoadRoute& route(std::size_t from, std::size_t to) const;
  // The pairs whose route drives `step`'s road in `step`'s direction, grouped by origin.
  std::vector<Navigate> navigateTo(const lh::RoadStep& step) const;
  // Every road-to-road change that some route makes, with the pairs that make it.
  std::vector<Turn> turns() const;

 private:
  friend class WorldReader;
  void computeRoutes();

  float realMetresPerGameMetre_ = 1.0f;
  double originLat_ = 0.0, originLon_ = 0.0;
  std::vector<City> cities_;
  std::vector<Junction> junctions_;
  std::vector<Road> roads_;
  std::vector<Station> stations_;
  std::vector<Tunnel> tunnels_;
  lh::RoadGraph graph_;
  std::vector<lh::RoadRoute> routes_;  // from * cityCount + to
};

struct WorldLoad {
  std::optional<World> world;       // set only when there were no errors
  std::vector<std::string> errors;  // "file: field: what was expected"
  std::string message() const;      // the errors, one per line
};

}  // namespace lh::world
