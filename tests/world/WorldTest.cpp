// The shipped world description: the nine cities, their tables and the roads between them
// must make a world in which every job can be driven.
#include "support/Europe.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace lh::world {

namespace {

// Great-circle distance by the haversine formula, on a sphere with the Earth's mean radius in km.
// The arguments are degrees and are turned into radians here; one degree of latitude along a
// meridian gives about 111.2 km.
double greatCircleKm(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  const double dLat = (lat2 - lat1) * kRadians, dLon = (lon2 - lon1) * kRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::sin(dLon / 2) *
                       std::sin(dLon / 2);
  return 2.0 * 6371.0088 * std::asin(std::sqrt(h));
}

// One entry must name both cities, the origin in From and the destination in To. A pair whose
// halves stand in two different entries does not count.
bool contains(const std::vector<World::Navigate>& table, const std::string& from,
              const std::string& to) {
  for (const World::Navigate& entry : table) {
    if (entry.From == from && std::find(entry.To.begin(), entry.To.end(), to) != entry.To.end()) {
      return true;
    }
  }
  return false;
}

// Distance on the ground plane: y is ignored, so a difference in height adds nothing.
float distance2d(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The order matters because km() and route() take cities by index. The sizes are asserted first so
// that the loop below cannot index past the end of cities().
TEST(EuropeWorld, HoldsTheNineCitiesInTheGamesOrder) {
  const World& world = europe();
  ASSERT_EQ(world.cities().size(), state::Custom::allCities().size());
  for (std::size_t i = 0; i < state::Custom::allCities().size(); ++i) {
    EXPECT_EQ(world.cities()[i].name, state::Custom::cityName(World::cityValue(i)));
  }
}

TEST(EuropeWorld, EveryCityListsEveryOtherCityWithSymmetricPlausibleKm) {
  const World& world = europe();
  for (std::size_t from = 0; from < world.cities().size(); ++from) {
    const World::City& city = world.cities()[from];
    ASSERT_EQ(city.destinations.size(), world.cities().size() - 1) << city.name;
    for (std::size_t to = 0; to < world.cities().size(); ++to) {
      if (from == to) continue;
      const World::City& other = world.cities()[to];
      const int km = world.km(from, to);
      // Both loops run over all cities, so every pair is met in both directions and each one-way
      // table is checked against its opposite.
      EXPECT_EQ(km, world.km(to, from)) << city.name << " - " << other.name;
      // Motorways run 1.1 to 1.5 times the straight line; the Alpine crossings (Munich to
      // Venice is 545 km for 305 km as the crow flies) reach 1.8.
      const double crow = greatCircleKm(city.lat, city.lon, other.lat, other.lon);
      // No road can be shorter than the great circle between its ends. The upper bound just admits
      // the widest detour named above: 545 / 305 is about 1.79.
      EXPECT_GE(km, crow) << city.name << " - " << other.name;
      EXPECT_LE(km, 1.8 * crow) << city.name << " - " << other.name;
    }
  }
}

TEST(EuropeWorld, OneMapScaleHoldsBetweenEveryTwoCities) {
  const World& world = europe();
  for (const World::City& a : world.cities()) {
    for (const World::City& b : world.cities()) {
      // Takes each pair once and skips a city paired with itself, where the ratio below would
      // divide zero by zero.
      if (a.name >= b.name) continue;
      const double realKm = greatCircleKm(a.lat, a.lon, b.lat, b.lon);
      const double gameKm = glm::length(a.position - b.position) / 1000.0;
      // A flat map cannot keep every distance on a globe exact, hence the 1.5 percent. For two
      // cities 200 km apart, the drawn distance times the scale must come to between 197 and 203
      // km.
      EXPECT_NEAR(gameKm * world.mapScale() / realKm, 1.0, 0.015) << a.name << " - " << b.name;
    }
  }
}

TEST(EuropeWorld, AThousandKmJobIsAFewMinutesOfDriving) {
  const World& world = europe();
  for (std::size_t from = 0; from < world.cities().size(); ++from) {
    for (std::size_t to = 0; to < world.cities().size(); ++to) {
      if (from == to) continue;
      const lh::RoadRoute& route = world.route(from, to);
      // Drawn metres for each km in the table. Between 4 and 6.5 of them, a 1000 km job is 4000 to
      // 6500 m of road, at most about 4.6 minutes at 85 km/h.
      const double metresPerKm = route.gameLength / world.km(from, to);
      EXPECT_GT(metresPerKm, 4.0) << world.cities()[from].name << " to " << world.cities()[to].name;
      EXPECT_LT(metresPerKm, 6.5) << world.cities()[from].name << " to " << world.cities()[to].name;
      EXPECT_LT(route.gameLength / (85.0 / 3.6), 8 * 60.0);  // no job over 8 minutes at 85 km/h
    }
  }
}

// What SetNavigation does: take every piece whose table names (From, To), in no order. They
// must chain from the origin's hub to the destination's hub, each used once.
TEST(EuropeWorld, TheRoutePiecesOfEveryPairChainFromOriginToDestination) {
  const World& world = europe();
  const lh::RoadGraph& graph = world.graph();
  // Built once for each edge and direction, as every pair of cities below searches all of them.
  // Index 1 holds the edge driven from its start to its end, index 0 the way back.
  std::vector<std::vector<World::Navigate>> tables[2];  // [forward][edge]
  for (int forward = 0; forward < 2; ++forward) {
    for (std::size_t edge = 0; edge < graph.edgeCount(); ++edge) {
      tables[forward].push_back(
          world.navigateTo(lh::RoadStep{static_cast<lh::RoadEdgeId>(edge), forward == 1}));
    }
  }
  for (const World::City& from : world.cities()) {
    for (const World::City& to : world.cities()) {
      if (from.name == to.name) continue;
      std::vector<lh::RoadStep> pieces;
      for (int forward = 0; forward < 2; ++forward) {
        for (std::size_t edge = 0; edge < graph.edgeCount(); ++edge) {
          if (contains(tables[forward][edge], from.name, to.name)) {
            pieces.push_back(lh::RoadStep{static_cast<lh::RoadEdgeId>(edge), forward == 1});
          }
        }
      }
      glm::vec3 at = from.position;
      while (!pieces.empty()) {
        // splineOf runs in the step's direction of travel, so position 0 is where the truck enters
        // the piece, even on an edge driven backwards. The next piece is whichever one begins
        // within a centimetre of where the last ended.
        auto next = std::find_if(pieces.begin(), pieces.end(), [&](const lh::RoadStep& step) {
          return glm::length(graph.splineOf(step).positionAt(0.0f) - at) < 0.01f;
        });
        // This has to be an ASSERT, since the next line dereferences the iterator. A piece that
        // belongs to no chain also ends up here, because it stays in the list when nothing leads
        // to it.
        ASSERT_NE(next, pieces.end()) << from.name << " to " << to.name << ": the chain breaks";
        at = graph.splineOf(*next).positionAt(1.0f);
        // Erasing the piece keeps it from being used twice and makes the loop end.
        pieces.erase(next);
      }
      // This also catches a pair that no table names: the loop is then skipped and the position is
      // still the origin's hub.
      EXPECT_LT(glm::length(at - to.position), 0.01f) << from.name << " to " << to.name;
      // The city streets join the hub where the motorways begin.
      EXPECT_EQ(from.exitPath.back(), from.position);
      EXPECT_EQ(to.enterPath.back(), to.position);
    }
  }
}

TEST(EuropeWorld, TurnsJoinTheRoadsTheyConnect) {
  const World& world = europe();
  const std::vector<World::Turn> turns = world.turns();
  // Without this check an empty list would pass, as the loop below would test nothing. The
  // tunnels' test guards itself in the same way.
  ASSERT_FALSE(turns.empty());
  for (const World::Turn& turn : turns) {
    const glm::vec3 node = world.graph().node(turn.node).position;
    // Both splines run in the direction of travel, so the incoming road must end at the node and
    // the outgoing one must start there.
    EXPECT_LT(glm::length(world.graph().splineOf(turn.in).positionAt(1.0f) - node), 0.01f);
    EXPECT_LT(glm::length(world.graph().splineOf(turn.out).positionAt(0.0f) - node), 0.01f);
    EXPECT_FALSE(turn.NavigateTo.empty());
  }
}

TEST(EuropeWorld, StationsStandBesideTheirRoads) {
  const World& world = europe();
  // Gathers the types met in the loop, so that the last check can demand at least one station of
  // each kind.
  std::set<std::string> types;
  for (const World::Station& station : world.stations()) {
    types.insert(station.Type);
    EXPECT_TRUE(station.Type == "Repair" || station.Type == "Gas") << station.name;
    EXPECT_GT(station.price, 0.5f) << station.name;
    EXPECT_LT(station.price, 2.5f) << station.name;
    const lh::Spline& road = world.spline(*world.road(station.road));
    const lh::SplineNearest nearest = road.nearest(station.pose.position);
    // The separation is measured from the road's centre line, so a station has to stand in a band
    // from 8 to 25 m beside it.
    EXPECT_GT(nearest.separation, 8.0f) << station.name << " stands on the carriageway";
    EXPECT_LT(nearest.separation, 25.0f) << station.name << " is not beside its road";
    // Not inside a junction or a city, where other roads join.
    for (const lh::RoadNode& node : world.graph().nodes()) {
      EXPECT_GT(distance2d(node.position, station.pose.position), 50.0f)
          << station.name << " at " << node.name;
    }
  }
  EXPECT_EQ(types, (std::set<std::string>{"Gas", "Repair"}));
}

TEST(EuropeWorld, TunnelsAreStretchesOfTheirRoads) {
  const World& world = europe();
  ASSERT_FALSE(world.tunnels().empty());
  for (const World::Tunnel& tunnel : world.tunnels()) {
    const lh::Spline& road = world.spline(*world.road(tunnel.road));
    EXPECT_GE(tunnel.fromRelative, 0.0f);
    EXPECT_LE(tunnel.toRelative, 1.0f);
    // The relative ends and the length describe the same stretch and must agree. On a road of 1000
    // m, a tunnel from 0.2 to 0.3 must give its length as 100 m, to within half a metre.
    EXPECT_NEAR((tunnel.toRelative - tunnel.fromRelative) * road.length(), tunnel.length, 0.5f);
    EXPECT_GE(tunnel.length, 60.0f) << tunnel.name;
    EXPECT_LT(road.nearest(tunnel.start).separation, 0.1f);
    EXPECT_LT(road.nearest(tunnel.end).separation, 0.1f);
  }
}

TEST(EuropeWorld, EveryBendCanBeTakenAtFiftyKmPerHour) {
  // At 0.35 g of side grip a loaded truck makes 50 km/h through a 56 m radius.
  const World& world = europe();
  for (const World::Road& road : world.roads()) {
    const std::vector<lh::SplineSample> samples = world.spline(road).samplesEvery(10.0f);
    for (std::size_t i = 1; i < samples.size(); ++i) {
      // Rounding can push the dot product of two unit tangents slightly past 1, where acos gives
      // NaN; the clamp prevents that.
      const float turn =
          std::acos(std::clamp(glm::dot(samples[i - 1].tangent, samples[i].tangent), -1.0f, 1.0f));
      // Radius is arc length over the angle turned: 0.1 rad within 10 m is a radius of 100 m, 0.2
      // rad is 50 m and fails. The floor on the angle keeps a straight stretch from dividing by
      // zero.
      const float radius = 10.0f / std::max(turn, 1e-6f);
      EXPECT_GE(radius, 60.0f) << road.id << " at " << samples[i].relative;
      // One report is enough for each road, since a tight bend would otherwise fail at sample
      // after sample.
      if (radius < 60.0f) break;
    }
  }
}

// Two segments cross when the ends of each lie on opposite sides of the other, seen from above.
// The sign of side() tells which side r is on. With (x, z) points a (0, 0), b (2, 2), c (0, 2) and
// d (2, 0), both products are -16, a crossing. Segments that only touch or lie in one line give a
// zero product and do not count.
bool segmentsCross(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  auto side = [](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
  };
  return side(a, b, c) * side(a, b, d) < 0.0f && side(c, d, a) * side(c, d, b) < 0.0f;
}

TEST(EuropeWorld, RoadsMeetOnlyAtTheirJunctions) {
  // The world is flat: two roads that cross without a junction would need a bridge.
  const World& world = europe();
  // Excuses a crossing only near a node that both roads end at. The point passed in is the start
  // of the first road's piece, and the crossing may lie up to a piece further on, about 10 m, so
  // the 15 m leave some margin.
  auto nearSharedNode = [&](const World::Road& a, const World::Road& b, const glm::vec3& at) {
    for (const std::string& node : {a.from, a.to}) {
      if (node != b.from && node != b.to) continue;
      const glm::vec3 position = world.graph().node(*world.graph().findNode(node)).position;
      if (distance2d(position, at) < 15.0f) return true;
    }
    return false;
  };
  const auto& roads = world.roads();
  std::vector<std::vector<lh::SplineSample>> lines;
  for (const World::Road& road : roads) lines.push_back(world.spline(road).divideBySpacing(10.0f));
  for (std::size_t i = 0; i < roads.size(); ++i) {
    // Starting at i + 1 takes each pair of roads once and never tests a road against itself.
    for (std::size_t j = i + 1; j < roads.size(); ++j) {
      for (std::size_t a = 1; a < lines[i].size(); ++a) {
        for (std::size_t b = 1; b < lines[j].size(); ++b) {
          const glm::vec3 &p = lines[i][a - 1].position, &q = lines[i][a].position;
          const glm::vec3 &r = lines[j][b - 1].position, &s = lines[j][b].position;
          // Roads sharing a node touch there; that is the junction, not a crossing.
          if (segmentsCross(p, q, r, s) && !nearSharedNode(roads[i], roads[j], p)) {
            ADD_FAILURE() << roads[i].id << " crosses " << roads[j].id << " at (" << p.x << ", "
                          << p.z << ")";
          }
        }
      }
    }
  }
}

TEST(EuropeWorld, CityLayoutsKeepClearOfTheMotorways) {
  const World& world = europe();
  for (const World::City& city : world.cities()) {
    for (const World::Road& road : world.roads()) {
      for (const lh::SplineSample& sample : world.spline(road).samplesEvery(5.0f)) {
        const glm::vec3 at = sample.position;
        EXPECT_FALSE(city.deliverArea.contains(at)) << city.name << " delivery area on " << road.id;
        EXPECT_FALSE(city.jobPoint.contains(at)) << city.name << " job point on " << road.id;
        // The spawn and park points are single positions, so they need a distance of their own,
        // where the areas above can be asked whether they contain the sample.
        EXPECT_GT(distance2d(at, city.trailerSpawn.position), 20.0f) << city.name << " " << road.id;
        EXPECT_GT(distance2d(at, city.truckSpawn.position), 20.0f) << city.name << " " << road.id;
        EXPECT_GT(distance2d(at, city.parkPoint.position), 20.0f) << city.name << " " << road.id;
      }
    }
    // The areas nest by their centres only: the delivery area's centre in the zone, and the zone's
    // centre in the load zone. Their edges are not compared.
    EXPECT_TRUE(city.zone.contains(city.deliverArea.center)) << city.name;
    EXPECT_TRUE(city.loadZone.contains(city.zone.center)) << city.name;
  }
}

TEST(EuropeWorld, RoadsLeaveEveryNodeFarEnoughApartForTheirLanes) {
  const World& world = europe();
  const lh::RoadGraph& graph = world.graph();
  for (std::size_t node = 0; node < graph.nodeCount(); ++node) {
    const auto id = static_cast<lh::RoadNodeId>(node);
    std::vector<glm::vec3> directions;
    for (lh::RoadEdgeId edge : graph.edgesAt(id)) {
      // The flag is true when the edge begins at this node, so the spline leads away from the node
      // whichever way the edge was drawn.
      const lh::Spline leaving = graph.splineOf({edge, graph.edge(edge).from == id});
      // The direction is taken to a point roughly 30 m out, so it shows how far the roads have
      // really parted and not just how they start.
      directions.push_back(
          glm::normalize(leaving.positionAt(30.0f / leaving.length()) - graph.node(id).position));
    }
    for (std::size_t a = 0; a < directions.size(); ++a) {
      for (std::size_t b = a + 1; b < directions.size(); ++b) {
        // The cosine falls as the angle grows, so "less than" means further apart. The limit is
        // about 0.906: roads 30 degrees apart give 0.866 and pass, 20 degrees give 0.940 and fail.
        EXPECT_LT(glm::dot(directions[a], directions[b]), std::cos(glm::radians(25.0f)))
            << graph.node(id).name << ": two roads leave within 25 degrees of each other";
      }
    }
  }
}

}  // namespace

}  // namespace lh::world
