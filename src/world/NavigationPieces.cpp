/*
 * Computes the route pieces as world-space point lists and writes them as one JSON resource.
 * pieces() runs four builders in a fixed order, for city streets, roads, turns and city links,
 * using the routes that World already holds. resource() then sorts the pieces into groups, and
 * each point is converted to the route object's frame as it is written. Road pieces stop kReach
 * short of both road ends, and turns and links start or stop at that same distance, so consecutive
 * pieces meet end to end.
 */
#include "world/NavigationPieces.h"

#include "world/WorldLayers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace lh::world {

using json = nlohmann::json;

namespace {

constexpr float kReach = kJunctionReach;

std::string pieceName(const World& world, const lh::RoadStep& step) {
  return world.roads()[std::size_t(step.edge)].id + (step.forward ? "Forward" : "Backward");
}

// A route-line point beside the centre line at arc length `along` of the road's curve, on the
// slow lane of the carriageway driven in `driveForward` (the curve's own direction or not).
glm::vec3 lanePoint(const World& world, const WorldGround& ground, lh::RoadEdgeId edge, float along,
                    bool driveForward) {
  const lh::Spline& curve = world.graph().edge(edge).spline;
  const float relative = curve.relativeAtDistance(along);
  const glm::vec3 centre = curve.positionAt(relative);
  glm::vec3 drive = curve.tangentAt(relative);
  drive.y = 0.0f;
  // Flattened before it is normalised, so the lane offset stays level and keeps its full width on
  // a slope. Driving along (0, 0, 1) gives a right of (1, 0, 0); turning `drive` round flips it,
  // which puts the two directions' lines on opposite sides of the centre.
  drive = glm::normalize(driveForward ? drive : -drive);
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), drive);
  const glm::vec3 place = centre + right * kDrivingLane;
  // The height is sampled at the centre line, while x and z are the lane's.
  return {place.x, ground.roadLevel(centre.x, centre.z) + kRoadLift + kRouteLift, place.z};
}

// The same, `driven` metres from where the step starts, in its driving direction.
glm::vec3 stepPoint(const World& world, const WorldGround& ground, const lh::RoadStep& step,
                    float driven) {
  const float length = world.graph().edge(step.edge).spline.length();
  // A backward step starts at the curve's far end: 10 m driven on a 100 m road is arc length 90.
  return lanePoint(world, ground, step.edge, step.forward ? driven : length - driven, step.forward);
}

float stepLength(const World& world, const lh::RoadStep& step) {
  return world.graph().edge(step.edge).spline.length();
}

glm::vec3 streetPoint(const WorldGround& ground, const glm::vec3& place) {
  return ground.onRoad(place) + glm::vec3(0, kRouteLift, 0);
}

// (From, To) pairs grouped by origin, both in city order.
class PairTable {
 public:
  // Drops a pair that is already listed, so a destination appears once per origin however often it
  // is added.
  void add(std::size_t from, std::size_t to) {
    auto& list = pairs_[from];
    if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
  }
  std::vector<World::Navigate> entries(const World& world) const {
    std::vector<World::Navigate> result;
    for (const auto& [from, destinations] : pairs_) {
      World::Navigate entry{world.cities()[from].name, {}};
      // The map yields origins in index order, but destinations stand in the order they were
      // added, so a copy of each list is sorted here.
      std::vector<std::size_t> sorted = destinations;
      std::sort(sorted.begin(), sorted.end());
      for (std::size_t to : sorted) entry.To.push_back(world.cities()[to].name);
      result.push_back(std::move(entry));
    }
    return result;
  }

 private:
  std::map<std::size_t, std::vector<std::size_t>> pairs_;
};

void addCityPieces(const World& world, const WorldGround& ground, std::vector<RoutePiece>& out) {
  for (const World::City& city : world.cities()) {
    // With no table, pieceEntry writes no NavigationPath, so the flag set here does not reach the
    // resource; the name has to carry the direction.
    RoutePiece exit{"City", city.name + "Exit", {}, std::nullopt, true};
    for (const glm::vec3& p : city.exitPath) exit.points.push_back(streetPoint(ground, p));
    RoutePiece enter{"City", city.name + "Enter", {}, std::nullopt, true};
    for (const glm::vec3& p : city.enterPath) enter.points.push_back(streetPoint(ground, p));
    out.push_back(std::move(exit));
    out.push_back(std::move(enter));
  }
}

void addRoadPieces(const World& world, const WorldGround& ground, std::vector<RoutePiece>& out) {
  for (const World::Road& road : world.roads()) {
    const float length = world.spline(road).length();
    // Rounding up keeps the spacing within kPointSpacing: 100 m between the two ends gives 4
    // intervals, hence five points 25 m apart. The minimum of 1 gives even a very short piece two
    // points and keeps the division below defined.
    const int intervals = std::max(1, int(std::ceil((length - 2.0f * kReach) / kPointSpacing)));
    for (const bool forward : {true, false}) {
      const lh::RoadStep step{road.edge, forward};
      std::vector<World::Navigate> table = world.navigateTo(step);
      if (table.empty()) continue;  // no route drives this way
      RoutePiece piece{"Roads", pieceName(world, step), {}, std::move(table), forward};
      // `along` runs up the curve for both directions; `forward` changes the lane the points lie
      // on, not their order.
      for (int i = 0; i <= intervals; ++i) {
        const float along = kReach + (length - 2.0f * kReach) * float(i) / float(intervals);
        piece.points.push_back(lanePoint(world, ground, road.edge, along, forward));
      }
      out.push_back(std::move(piece));
    }
  }
}

void addTurnPieces(const World& world, const WorldGround& ground, std::vector<RoutePiece>& out) {
  for (const World::Turn& turn : world.turns()) {
    const float in = stepLength(world, turn.in);
    // stepPoint measures in driving direction, so the four points are in driving order whichever
    // way the two curves run, and the flag can be true. Two lie before the node and two after it,
    // with none on the node itself, which leaves the spline to round the corner.
    RoutePiece piece{"Junction",
                     "Turn" + world.graph().node(turn.node).name + "_" + pieceName(world, turn.in) +
                         "_" + pieceName(world, turn.out),
                     {stepPoint(world, ground, turn.in, in - kReach),
                      stepPoint(world, ground, turn.in, in - 0.5f * kReach),
                      stepPoint(world, ground, turn.out, 0.5f * kReach),
                      stepPoint(world, ground, turn.out, kReach)},
                     turn.NavigateTo,
                     true};
    out.push_back(std::move(piece));
  }
}

void addCityLinks(const World& world, const WorldGround& ground, std::vector<RoutePiece>& out) {
  const std::size_t count = world.cities().size();
  for (std::size_t c = 0; c < count; ++c) {
    const World::City& city = world.cities()[c];
    const glm::vec3 hub = streetPoint(ground, city.position);
    // Keyed by road and direction, so trips that share a road share one link. If the routes from
    // this city to two others both start on the same road, one leaving link lists both
    // destinations.
    std::map<std::pair<int, bool>, PairTable> leaving, arriving;
    for (std::size_t other = 0; other < count; ++other) {
      // front() and back() below need a route with at least one step, so the city's pair with
      // itself is left out.
      if (other == c) continue;
      const lh::RoadStep first = world.route(c, other).steps.front();
      leaving[{first.edge, first.forward}].add(c, other);
      const lh::RoadStep last = world.route(other, c).steps.back();
      arriving[{last.edge, last.forward}].add(other, c);
    }
    for (const auto& [key, pairs] : leaving) {
      const lh::RoadStep step{key.first, key.second};
      // Runs from the hub to kReach along the road, where the road's own piece begins; the
      // arriving links below mirror this and end at the hub.
      out.push_back({"Junction",
                     city.name + "-" + pieceName(world, step),
                     {hub, stepPoint(world, ground, step, 0.5f * kReach),
                      stepPoint(world, ground, step, kReach)},
                     pairs.entries(world),
                     true});
    }
    for (const auto& [key, pairs] : arriving) {
      const lh::RoadStep step{key.first, key.second};
      const float length = stepLength(world, step);
      out.push_back({"Junction",
                     pieceName(world, step) + "-" + city.name,
                     {stepPoint(world, ground, step, length - kReach),
                      stepPoint(world, ground, step, length - 0.5f * kReach), hub},
                     pairs.entries(world),
                     true});
    }
  }
}

// Rounds to two decimals: 12.3456 becomes 12.35. The result stays a double, since a float widened
// for JSON would show digits such as 12.3500003.
double rounded(float value) { return std::round(double(value) * 100.0) / 100.0; }

json pieceEntry(const RoutePiece& piece) {
  json components = json::array({{{"component", "SplinePath"}}});
  // The keys written here must match the fields that registerNavigationPath registers and the
  // "From" and "To" that from_json reads.
  if (piece.table) {
    json table = json::array();
    for (const World::Navigate& entry : *piece.table) {
      table.push_back({{"From", entry.From}, {"To", entry.To}});
    }
    components.push_back({{"component", "NavigationPath"},
                          {"NavigateTo", std::move(table)},
                          {"IsArrowsStraight", piece.IsArrowsStraight}});
  }
  // The drawn line first: it has components, so the spline never takes it for a point. Its
  // layer goes by number, so the resource reads the same where the game's names are not set.
  json children = json::array(
      {{{"name", "Line"},
        {"layer", layers::NavPath},
        {"components", json::array({{{"component", "RouteLine"}, {"width", kRouteLineWidth}}})}}});
  // The points are written in spline order and numbered from 0, so child order and names agree.
  for (std::size_t i = 0; i < piece.points.size(); ++i) {
    const glm::vec3 local = toRouteFrame(piece.points[i]);
    children.push_back(
        {{"name", "Point" + std::to_string(i)},
         {"transform", {{"position", {rounded(local.x), rounded(local.y), rounded(local.z)}}}}});
  }
  return {{"name", piece.name},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

}  // namespace

// A half turn about x is its own inverse, so the same sign changes serve both ways. World (100, 5,
// 40) becomes (100, -7, -40); the pitch makes that (100, 7, 40), and the offset brings it back to
// (100, 5, 40).
glm::vec3 toRouteFrame(const glm::vec3& world) {
  // Undo the pitch of 180 degrees about x (y and z change sign) after the offset (0, -2, 0).
  return {world.x, -(world.y + 2.0f), -world.z};
}

std::vector<RoutePiece> pieces(const World& world, const WorldGround& ground) {
  std::vector<RoutePiece> result;
  addCityPieces(world, ground, result);
  addRoadPieces(world, ground, result);
  addTurnPieces(world, ground, result);
  addCityLinks(world, ground, result);
  return result;
}

json generatorEntry() {
  // The arrows' look is given by the scene's copy (the world builder adds a mesh where a
  // renderer runs), so the resource loads the same with or without one.
  const json arrow = {{"name", "Arrow"}, {"shown", false}};
  // The generator finds its template by the path "Generator/Arrow", so renaming either object
  // means changing this string too.
  const json holder = {{"name", "Spline Path"},
                       {"components", json::array({{{"component", "SplineArrowGenerator"},
                                                    {"arrowTemplate", "Generator/Arrow"}}})}};
  return {{"name", "Generator"}, {"shown", false}, {"children", json::array({arrow, holder})}};
}

json resource(const World& world, const WorldGround& ground) {
  // All three groups exist from the start, so one without pieces is still written, with an empty
  // child list. A piece with another group name would be collected here but not written below.
  std::map<std::string, json> groups = {
      {"City", json::array()}, {"Roads", json::array()}, {"Junction", json::array()}};
  for (const RoutePiece& piece : pieces(world, ground))
    groups[piece.group].push_back(pieceEntry(piece));
  json children = json::array();
  // The order is spelled out because the map would give City, Junction, Roads.
  for (const char* group : {"City", "Roads", "Junction"}) {
    children.push_back({{"name", group}, {"children", std::move(groups[group])}});
  }
  children.push_back(generatorEntry());
  return {{"name", "Navigation"}, {"children", std::move(children)}};
}

}  // namespace lh::world
