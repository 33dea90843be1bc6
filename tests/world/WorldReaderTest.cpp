// A world description with a mistake must be refused with a message that names the file, the
// field and what was expected; the fixtures are the shipped description with one thing broken.
#include "world/World.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace lh::world {

namespace {

using nlohmann::json;
using testing::HasSubstr;

// World::parse gets this name beside the text as a label for its messages; the text itself is read
// through LONGHAUL_ASSETS_DIR.
const std::string kFile = "europe.json";

// Reads and parses the file afresh on every call, so a test can edit the tree it gets without
// touching another test's copy. If the file cannot be opened, no text arrives and json::parse
// throws, which fails the test.
json shippedDescription() {
  std::ifstream file(std::string(LONGHAUL_ASSETS_DIR) + "/world/europe.json");
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str());
}

// Returns a reference into root, so that assigning through it edits the description itself. An
// unknown name throws, so a case cannot go on with nothing broken.
json& cityNamed(json& root, const std::string& name) {
  for (json& city : root["cities"]) {
    if (city["name"] == name) return city;
  }
  throw std::runtime_error("no city " + name);
}

// The first entry that matches is returned by reference, for editing in place as with cityNamed.
json& entryWith(json& list, const char* key, const std::string& value) {
  for (json& entry : list) {
    if (entry[key] == value) return entry;
  }
  throw std::runtime_error("no entry " + value);
}

// Removes the first match only. It must return straight after the erase, because erasing from a
// JSON array invalidates the iterator the loop would go on with.
void eraseWith(json& list, const char* key, const std::string& value) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)[key] == value) {
      list.erase(it);
      return;
    }
  }
}

// The baseline for the cases below: since the untouched description gives no errors, whatever they
// report comes from their own edit.
TEST(WorldReader, TheShippedDescriptionLoadsCleanly) {
  const WorldLoad load = World::parse(shippedDescription().dump(), kFile);
  EXPECT_TRUE(load.world) << load.message();
  EXPECT_TRUE(load.errors.empty());
}

// breakIt changes a fresh copy of the description in place. The two texts are looked for
// separately anywhere in the whole message, so other errors may stand beside the expected one.
struct BrokenCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* field;  // the field the message must name
  const char* what;   // and what it must say
};

TEST(WorldReader, RefusesEachMistakeNamingFileAndField) {
  const BrokenCase cases[] = {
      {"cities out of order", [](json& root) { std::swap(root["cities"][1], root["cities"][2]); },
       "cities[1].name", "expected \"Bremen\""},
      {"a destination missing",
       [](json& root) { cityNamed(root, "Berlin")["destinations"].erase("Vienna"); },
       "cities[0] (Berlin).destinations", "missing Vienna"},
      {"a table that disagrees with its way back",
       [](json& root) { cityNamed(root, "Prague")["destinations"]["Vienna"] = 340; },
       "cities[4] (Prague).destinations.Vienna", "Vienna lists 335 km back"},
      {"distances far from what the roads give",
       [](json& root) {
         // Both directions are set to 300, so the two tables still agree and only the comparison
         // with the roads can object.
         cityNamed(root, "Berlin")["destinations"]["Munich"] = 300;
         cityNamed(root, "Munich")["destinations"]["Berlin"] = 300;
       },
       "cities[0] (Berlin).destinations.Munich", "the shortest way over the roads is"},
      {"a fractional km",
       [](json& root) { cityNamed(root, "Milan")["destinations"]["Venice"] = 270.5; },
       "cities[6] (Milan).destinations.Venice", "whole number of km"},
      {"a city cut off from the roads",
       [](json& root) {
         // Both roads have to go: with either of them left, Milan would still be joined to
         // something.
         eraseWith(root["roads"], "id", "VeronaMilan");
         eraseWith(root["roads"], "id", "BellinzonaMilan");
       },
       "cities[0] (Berlin).destinations.Milan", "no road leads there"},
      {"a road to nowhere",
       [](json& root) { entryWith(root["roads"], "id", "VeronaMilan")["to"] = "Milano"; },
       "(VeronaMilan).to", "\"Milano\" is neither a city nor a junction"},
      {"a road id that breaks route progress",
       [](json& root) { entryWith(root["roads"], "id", "VeronaMilan")["id"] = "Verona-Milan"; },
       "].id", "cannot name a scene object"},
      {"a mistyped road length",
       [](json& root) { entryWith(root["roads"], "id", "LinzVienna")["km"] = 1850; },
       "(LinzVienna).km", "times its drawn length"},
      {"a station of no known type",
       [](json& root) { entryWith(root["stations"], "name", "Flaeming")["Type"] = "Fuel"; },
       "(Flaeming).Type", "expected \"Repair\" or \"Gas\""},
      {"a station far from its road",
       [](json& root) {
         // A valid place on the globe, near Vienna, so it is the distance to the road that is
         // refused and not the coordinates.
         entryWith(root["stations"], "name", "Flaeming")["near"] = {{"lat", 48.2}, {"lon", 16.4}};
       },
       "(Flaeming).near", "km from road \"BerlinLeipzig\""},
      {"a station on an unknown road",
       [](json& root) { entryWith(root["stations"], "name", "Flaeming")["road"] = "A9"; },
       "(Flaeming).road", "no road has the id \"A9\""},
      {"a free price",
       [](json& root) { entryWith(root["stations"], "name", "Flaeming")["price"] = 0; },
       "(Flaeming).price", "above 0"},
      {"a tunnel longer than its road",
       [](json& root) { entryWith(root["tunnels"], "name", "Gotthard")["km"] = 900; },
       "(Gotthard).km", "as long as its whole road"},
      {"truck spawned on the trailer",
       [](json& root) {
         // The edit is made in the layout all cities share, yet the message is expected under a
         // city: the mistake shows once the layout is applied, and Berlin is the first to get it.
         root["cityLayout"]["truckSpawn"]["position"] = json::array({-25, 0, 175});
       },
       "cities[0] (Berlin).truckSpawn", "from the trailer spawn"},
      {"a park point outside its delivery area",
       [](json& root) {
         // Only the park point is overridden, so the delivery area still comes from the shared
         // layout and the two no longer fit together.
         cityNamed(root, "Venice")["layout"] = {
             {"parkPoint", {{"position", {-35, 0, 165}}, {"yaw", 180}}}};
       },
       "cities[7] (Venice).parkPoint", "inside the delivery area"},
      {"a latitude off the globe", [](json& root) { cityNamed(root, "Vienna")["lat"] = 148.2; },
       "cities[8] (Vienna).lat", "from -90 to 90"},
      {"a missing map scale", [](json& root) { root["mapScale"].erase("realMetresPerGameMetre"); },
       "mapScale.realMetresPerGameMetre", "missing"},
  };
  // Each case starts from a new copy, so mistakes never add up. The checks are EXPECTs, so one
  // failing case does not hide those after it, and each failure carries the case's name.
  for (const BrokenCase& c : cases) {
    json root = shippedDescription();
    c.breakIt(root);
    const WorldLoad load = World::parse(root.dump(), kFile);
    EXPECT_FALSE(load.world) << c.name;
    EXPECT_THAT(load.message(), HasSubstr(kFile + ": ")) << c.name;
    EXPECT_THAT(load.message(), HasSubstr(c.field)) << c.name << "\n" << load.message();
    EXPECT_THAT(load.message(), HasSubstr(c.what)) << c.name << "\n" << load.message();
  }
}

// The two mistakes sit in different stations, so the reader has to carry on after the first. The
// exact count also catches a mistake that is reported twice or sets off further errors.
TEST(WorldReader, ReportsEveryMistakeInOneRun) {
  json root = shippedDescription();
  entryWith(root["stations"], "name", "Flaeming")["Type"] = "Fuel";
  entryWith(root["stations"], "name", "Chur")["side"] = "middle";
  const WorldLoad load = World::parse(root.dump(), kFile);
  ASSERT_FALSE(load.world);
  EXPECT_EQ(load.errors.size(), 2u) << load.message();
}

TEST(WorldReader, FilesThatAreNotDescriptions) {
  // World::load opens a path itself and must name that path, whereas World::parse uses the name it
  // is handed.
  EXPECT_THAT(World::load("/nonexistent/europe.json").message(),
              HasSubstr("/nonexistent/europe.json: cannot be opened"));
  EXPECT_THAT(World::parse("{ \"cities\": [", kFile).message(), HasSubstr("not valid JSON"));
  // This is well-formed JSON, so it passes the syntax stage and must be refused for having an
  // array at the top.
  EXPECT_THAT(World::parse("[1, 2]", kFile).message(), HasSubstr("expected an object"));
  // An empty object names what is missing rather than crashing on it.
  const WorldLoad empty = World::parse("{}", kFile);
  EXPECT_FALSE(empty.world);
  EXPECT_THAT(empty.message(), HasSubstr("(top).cities: missing"));
}

TEST(WorldReader, ACityLayoutOverridesOnlyTheFieldsItGives) {
  json root = shippedDescription();
  cityNamed(root,
            "Munich")["layout"] = {{"jobPoint", {{"center", {-60, 0, 90}}, {"size", {20, 6, 20}}}}};
  const WorldLoad load = World::parse(root.dump(), kFile);
  ASSERT_TRUE(load.world) << load.message();
  const World::City& munich = *load.world->city("Munich");
  const World::City& milan = *load.world->city("Milan");
  // Munich takes 20 from its own layout while Milan keeps the shared 16, so an override must not
  // leak into the other cities.
  EXPECT_FLOAT_EQ(munich.jobPoint.size.x, 20.0f);
  EXPECT_FLOAT_EQ(milan.jobPoint.size.x, 16.0f);
  // The rest of Munich still follows the shared layout, turned to Munich's heading.
  const glm::vec3 offset = munich.trailerSpawn.position - munich.position;
  const glm::vec3 milanOffset = milan.trailerSpawn.position - milan.position;
  // The lengths are compared, not the vectors: each city turns the shared offset by its own
  // heading, which changes its direction but not its length.
  EXPECT_NEAR(glm::length(offset), glm::length(milanOffset), 1e-3f);
}

}  // namespace

}  // namespace lh::world
