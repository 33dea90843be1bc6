// The route resource "Navigation": generated from the world, and for every job a chain of
// pieces that runs from the origin's trailer yard to the destination's park point without a gap,
// as the route builder copies them under the route object (pitched 180 degrees at (0, -2, 0)).
#include "platform/content/ContentFile.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/splines/SplineComponents.h"
#include "support/Europe.h"
#include "world/NavigationPath.h"
#include "world/NavigationPieces.h"
#include "world/World.h"
#include "world/WorldBuilder.h"
#include "world/WorldGround.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace lh::world {

namespace {

// Works on its own copy of the name, so the caller's string keeps its case. The lambda takes an
// unsigned char because std::tolower is undefined for negative values, which a plain char can hold
// for letters outside ASCII.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Leaves out y, so a route piece lifted off the road can still match a spawn or park point that
// lies at another height.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Both sides are compared as parsed values, so spacing and key order in the file play no part; a
// changed number or a missing piece does.
TEST(NavigationResource, TheCommittedFileIsTheOneTheWorldGives) {
  const WorldGround ground(europe());
  const nlohmann::json expected = resource(europe(), ground);
  const nlohmann::json file =
      lh::content::readJson(std::string(LONGHAUL_ASSETS_DIR) + "/resources/Navigation.json");
  EXPECT_TRUE(file == expected)
      << "assets/resources/Navigation.json is stale: run world_tool navigation";
}

TEST(NavigationResource, NavigateEntriesReadBackAndRefuseUnknownCities) {
  const NavigationPath::Navigate entry{
      state::Custom::Cities::Prague, {state::Custom::Cities::Milan, state::Custom::Cities::Vienna}};
  // The round trip goes through the type's own JSON conversions. The dumped text can be compared
  // literally because nlohmann::json keeps object keys sorted, which puts "From" ahead of "To".
  nlohmann::json json = entry;
  EXPECT_EQ(json.dump(), R"({"From":"Prague","To":["Milan","Vienna"]})");
  EXPECT_EQ(json.get<NavigationPath::Navigate>(), entry);
  // One unknown name in the list must fail the whole entry, rather than being dropped and leaving
  // a shorter route list.
  json["To"].push_back("Paris");
  EXPECT_THROW(json.get<NavigationPath::Navigate>(), std::invalid_argument);
  NavigationPath path;
  path.NavigateTo = {entry};
  // An entry holds for one direction only: Prague to Vienna is on the route, Vienna to Prague
  // would need an entry of its own.
  EXPECT_TRUE(path.isOnRoute("Prague", "Vienna"));
  EXPECT_FALSE(path.isOnRoute("Vienna", "Prague"));
  EXPECT_FALSE(path.isOnRoute("Prague", "Berlin"));
}

class RouteChains : public ::testing::Test {
 protected:
  // The component types and the assets folder have to be in place before the test asks for the
  // "Navigation" resource, which is read from that folder and carries those components.
  static void SetUpTestSuite() {
    lh::Engine::instance().reset();
    registerWorldComponents(lh::ComponentRegistry::instance());
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  }
  static void TearDownTestSuite() { lh::Engine::instance().reset(); }

  struct Piece {
    std::string name;
    glm::vec3 start, end;  // in the driving direction
    float length;
    // False for links, known by the '-' in their name; their length stays out of the sum that is
    // compared with the road length.
    bool counted;
  };

  // What the route builder puts under the route object for a job from `from` to `to`.
  static std::vector<Piece> routeOf(const lh::GameObject& route, const std::string& from,
                                    const std::string& to) {
    // The exit goes in first and the entry second whatever the route, and the chain test relies on
    // it when it reads pieces[0] and pieces[1]. The pieces after them come in group order, not in
    // driving order.
    std::vector<const lh::GameObject*> chosen = {route.find("City/" + from + "Exit"),
                                                 route.find("City/" + to + "Enter")};
    for (const char* group : {"Roads", "Junction"}) {
      for (const auto& piece : route.find(group)->children()) {
        const auto* nav = piece->getComponent<NavigationPath>();
        if (nav && nav->isOnRoute(from, to)) chosen.push_back(piece.get());
      }
    }
    std::vector<Piece> pieces;
    for (const lh::GameObject* object : chosen) {
      const auto* spline = object->getComponent<lh::SplinePath>();
      const auto* nav = object->getComponent<NavigationPath>();
      // A piece is driven from its last point to its first when its arrows are marked as not
      // straight, or when it leads into a city. "MilanEnter" has "enter" in lower case, so its
      // start here is the spline's position at 1 and its end the position at 0.
      const bool reversed = (nav && !nav->IsArrowsStraight) ||
                            lower(object->name()).find("enter") != std::string::npos;
      const glm::vec3 first = spline->worldPositionAt(0.0f), last = spline->worldPositionAt(1.0f);
      pieces.push_back({object->name(), reversed ? last : first, reversed ? first : last,
                        spline->length(), object->name().find('-') == std::string::npos});
    }
    return pieces;
  }
};

TEST_F(RouteChains, EveryJobRunsFromTheTrailerYardToTheParkPointWithoutAGap) {
  const World& world = europe();
  // Held for the whole test, since the loop below walks the children of the loaded resource
  // itself.
  std::shared_ptr<const lh::GameObject> resource = lh::resources::require("Navigation");
  lh::GameObject& route = lh::Engine::instance().scene().createObject("NavigationPath");
  // The half turn about x negates y and z, and the offset then takes 2 off the height: a local
  // point (10, -3, 5) lands at (10, 1, -5).
  route.transform().setPosition({0, -2, 0});
  route.transform().setEulerAngles({180, 0, 0});
  for (const auto& group : resource->children()) {
    lh::GameObject& copy = lh::instantiate(*group, route);
    // routeOf finds pieces by path, such as "City/PragueExit", so each copied group must carry the
    // name it has in the resource.
    copy.name(group->name());
  }
  for (const World::City& from : world.cities()) {
    for (const World::City& to : world.cities()) {
      if (from.name == to.name) continue;
      SCOPED_TRACE(from.name + " to " + to.name);
      std::vector<Piece> pieces = routeOf(route, from.name, to.name);
      const Piece exit = pieces[0], enter = pieces[1];
      EXPECT_LT(flatDistance(exit.start, from.trailerSpawn.position), 0.05f);
      EXPECT_LT(flatDistance(enter.end, to.parkPoint.position), 0.05f);
      // The road level is taken at the city's centre, not at the yard, so this also asks that the
      // exit starts level with the hub to within 0.02.
      EXPECT_NEAR(
          exit.start.y,
          kRoadLift + kRouteLift + WorldGround(world).roadLevel(from.position.x, from.position.z),
          0.02f)
          << "route pieces sit on the road surface in world space";
      // Drive the chain: each piece must start where the last one ended, and all be used.
      std::vector<bool> used(pieces.size(), false);
      // The exit is already driven, so the walk starts at its end. Each further step uses up one
      // piece, and after size - 1 steps none is left over.
      used[0] = true;
      glm::vec3 at = exit.end;
      float counted = exit.length;
      for (std::size_t step = 1; step < pieces.size(); ++step) {
        // The piece count stands for "none found yet". A second match in the same step finds it
        // already replaced by an index and is reported as a fork.
        std::size_t next = pieces.size();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
          // Measured in all three axes, so a step in height between two pieces breaks the chain as
          // much as a sideways gap.
          if (used[i] || glm::distance(pieces[i].start, at) > 0.05f) continue;
          EXPECT_EQ(next, pieces.size())
              << "two pieces start at the same place: " << pieces[i].name;
          next = i;
        }
        // Has to stop the test, because next would otherwise index past the end of the vectors.
        ASSERT_LT(next, pieces.size()) << "the route breaks off after " << step << " pieces";
        used[next] = true;
        at = pieces[next].end;
        if (pieces[next].counted) counted += pieces[next].length;
      }
      EXPECT_LT(glm::distance(at, enter.end), 0.05f) << "the chain ends at the park point";
      const float roads =
          world.route(*world.cityIndex(from.name), *world.cityIndex(to.name)).gameLength;
      // For a route of 10000 the counted pieces must come to more than 9500 and less than 11300.
      // The fixed 800 leaves room on short routes, where the exit and entry weigh more.
      EXPECT_GT(counted, 0.95f * roads) << "the counted pieces cover the roads driven";
      EXPECT_LT(counted, 1.05f * roads + 800.0f);
    }
  }
}

TEST_F(RouteChains, PiecesAgainstTheirPointOrderSaySoAndLinksStayOutOfTheProgress) {
  const World& world = europe();
  const std::vector<RoutePiece> pieces = lh::world::pieces(world, WorldGround(world));
  int backward = 0, links = 0;
  for (const RoutePiece& piece : pieces) {
    const bool isLink = piece.name.find('-') != std::string::npos;
    if (piece.group == "Roads") {
      // The length check comes first because size() - 8 is unsigned: a shorter name would wrap
      // round to a huge offset and substr would throw.
      const bool back =
          piece.name.size() > 8 && piece.name.substr(piece.name.size() - 8) == "Backward";
      EXPECT_EQ(piece.IsArrowsStraight, !back) << piece.name;
      backward += back;
    }
    if (isLink) {
      ++links;
      EXPECT_EQ(piece.group, "Junction") << piece.name;
      EXPECT_LT(piece.points.size(), 4u) << "links are short: " << piece.name;
    }
    // routeOf picks the city pieces by name and the other groups by the cities they serve, so only
    // the latter need a table.
    EXPECT_EQ(piece.table.has_value(), piece.group != "City") << piece.name;
  }
  // Without this the direction check above could pass on a world that had no backward piece at
  // all.
  EXPECT_GT(backward, 0);
  // Each city has at least one link out and one in.
  EXPECT_GE(links, 2 * int(world.cities().size()));
}

}  // namespace

}  // namespace lh::world
