/*
 * Looks up cities, roads and distances, projects latitude and longitude onto the game's ground
 * plane, and answers which city pairs drive where. computeRoutes() fills one flat table with the
 * shortest route of every ordered city pair. route() reads that table by index, while navigateTo()
 * and turns() walk all of it to collect the pairs that use a road direction or a passage from one
 * road to the next. The cities and graph must therefore be complete before computeRoutes(), and it
 * must run before those three.
 */
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace lh::world {

namespace {

constexpr double kEarthRadiusMetres = 6371008.8;  // mean radius
constexpr double kDegrees = 3.14159265358979323846 / 180.0;

}  // namespace

// Points on a face count as inside. In a box 10 wide in x and 40 long in z with yaw 90, the long
// side lies along world x, so a point 15 m from the centre in x is inside.
bool World::Zone::contains(const glm::vec3& point) const {
  // Into the box's own frame: undo its yaw about y.
  const glm::vec3 local =
      glm::inverse(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0))) * (point - center);
  const glm::vec3 half = 0.5f * size;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

glm::vec3 World::project(double lat, double lon) const {
  // Azimuthal equidistant about the origin: every place keeps its true distance and bearing from
  // the origin, and distances between places over a few hundred km stay within about a percent.
  const double phi0 = originLat_ * kDegrees, phi = lat * kDegrees;
  const double dLambda = (lon - originLon_) * kDegrees;
  const double cosC =
      std::sin(phi0) * std::sin(phi) + std::cos(phi0) * std::cos(phi) * std::cos(dLambda);
  // Rounding can push the cosine slightly past 1 near the origin, where acos would return NaN.
  const double c = std::acos(std::clamp(cosC, -1.0, 1.0));
  // At the origin c / sin(c) is 0 / 0; its limit is 1.
  const double k = c < 1e-12 ? 1.0 : c / std::sin(c);
  const double east = kEarthRadiusMetres * k * std::cos(phi) * std::sin(dLambda);
  const double north =
      kEarthRadiusMetres * k *
      (std::cos(phi0) * std::sin(phi) - std::sin(phi0) * std::cos(phi) * std::cos(dLambda));
  // East becomes x and north becomes z. With 20 real metres per game metre, a place 100 km due
  // north of the origin lands at z = 5000.
  return glm::vec3(static_cast<float>(east / realMetresPerGameMetre_), 0.0f,
                   static_cast<float>(north / realMetresPerGameMetre_));
}

// The pointer refers into cities_, so it holds as long as that vector is not changed.
const World::City* World::city(std::string_view name) const {
  const auto index = cityIndex(name);
  return index ? &cities_[*index] : nullptr;
}

std::optional<std::size_t> World::cityIndex(std::string_view name) const {
  for (std::size_t i = 0; i < cities_.size(); ++i) {
    if (cities_[i].name == name) return i;
  }
  return std::nullopt;
}

const World::Road* World::road(std::string_view id) const {
  for (const Road& candidate : roads_) {
    if (candidate.id == id) return &candidate;
  }
  return nullptr;
}

// Gives 0 when `from` lists no such destination; an index past the cities throws.
int World::km(std::size_t from, std::size_t to) const {
  for (const Destination& destination : cities_.at(from).destinations) {
    if (destination.City == cities_.at(to).name) return destination.Km;
  }
  return 0;
}

const lh::RoadRoute& World::route(std::size_t from, std::size_t to) const {
  // One row per origin: with 5 cities, the route from 2 to 3 is entry 13. Both indices must be
  // below the number of cities.
  return routes_.at(from * cities_.size() + to);
}

void World::computeRoutes() {
  routes_.clear();
  routes_.reserve(cities_.size() * cities_.size());
  // The loop order must match the index in route(). A city's pair with itself takes a slot too, or
  // later entries would shift.
  for (const City& from : cities_) {
    for (const City& to : cities_) {
      // The reader has checked that every pair is connected before this runs.
      routes_.push_back(graph_.shortestRoute(from.node, to.node, lh::RoadMetric::RealKm).value());
    }
  }
}

namespace {

// Collects (From, To) pairs into `Navigate` entries: origins in city order, each with its
// destinations in city order.
class NavigateCollector {
 public:
  explicit NavigateCollector(const std::vector<World::City>& cities) : cities_(cities) {}
  // Keeps pairs as they come, without sorting or dropping repeats; destinations end up in city
  // order because the callers count `to` upwards.
  void add(std::size_t from, std::size_t to) { pairs_[from].push_back(to); }
  std::vector<World::Navigate> result() const {
    std::vector<World::Navigate> entries;
    for (const auto& [from, destinations] : pairs_) {
      World::Navigate entry{cities_[from].name, {}};
      for (std::size_t to : destinations) entry.To.push_back(cities_[to].name);
      entries.push_back(std::move(entry));
    }
    return entries;
  }

 private:
  // A reference, so a collector must not outlive the city list it was given.
  const std::vector<World::City>& cities_;
  std::map<std::size_t, std::vector<std::size_t>> pairs_;
};

bool sameStep(const lh::RoadStep& a, const lh::RoadStep& b) {
  return a.edge == b.edge && a.forward == b.forward;
}

}  // namespace

// A pair is added once even if its route has the step twice, since any_of stops at the first
// match. An empty result means that no route drives this way, and addRoadPieces then makes no
// piece.
std::vector<World::Navigate> World::navigateTo(const lh::RoadStep& step) const {
  NavigateCollector collector(cities_);
  for (std::size_t from = 0; from < cities_.size(); ++from) {
    for (std::size_t to = 0; to < cities_.size(); ++to) {
      const auto& steps = route(from, to).steps;
      if (std::any_of(steps.begin(), steps.end(),
                      [&](const lh::RoadStep& s) { return sameStep(s, step); })) {
        collector.add(from, to);
      }
    }
  }
  return collector.result();
}

std::vector<World::Turn> World::turns() const {
  using Key = std::tuple<lh::RoadEdgeId, bool, lh::RoadEdgeId, bool>;
  std::vector<Key> order;  // first use first, so the list is stable for a given description
  std::map<Key, std::pair<lh::RoadNodeId, NavigateCollector>> uses;
  for (std::size_t from = 0; from < cities_.size(); ++from) {
    for (std::size_t to = 0; to < cities_.size(); ++to) {
      const lh::RoadRoute& path = route(from, to);
      // Starts at 1 because a turn needs two steps: nodes[i] is where step i - 1 ends and step i
      // begins. A route of three steps gives two turns, a route of one step none.
      for (std::size_t i = 1; i < path.steps.size(); ++i) {
        const lh::RoadStep& in = path.steps[i - 1];
        const lh::RoadStep& out = path.steps[i];
        const Key key{in.edge, in.forward, out.edge, out.forward};
        auto found = uses.find(key);
        if (found == uses.end()) {
          order.push_back(key);
          found =
              uses.emplace(key, std::make_pair(path.nodes[i], NavigateCollector(cities_))).first;
        }
        found->second.second.add(from, to);
      }
    }
  }
  std::vector<Turn> result;
  // Walks `order` instead of the map, whose own order would follow the edge ids.
  for (const Key& key : order) {
    const auto& [node, collector] = uses.at(key);
    result.push_back(Turn{node, lh::RoadStep{std::get<0>(key), std::get<1>(key)},
                          lh::RoadStep{std::get<2>(key), std::get<3>(key)}, collector.result()});
  }
  return result;
}

// Ends each error with a line break; without errors the text is empty.
std::string WorldLoad::message() const {
  std::string text;
  for (const std::string& error : errors) text += error + "\n";
  return text;
}

}  // namespace lh::world
