/*
 * Checks readCatalogue from both sides: a good file must give the expected offers, and a bad one
 * must be refused with a useful message. The first test loads catalogue.json from the assets
 * folder and pins names, order, levels and picture paths. The second writes small faulty texts to
 * a temporary file, reads each back through the same function and inspects the exception's text.
 * The two tests share no state, so either can run alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "truck/models/Catalogue.h"

namespace lh::truck {

namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is returned. Writing to the same name again replaces the old contents.
std::string writeFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

TEST(Catalogue, OffersEveryTruckAndTrailerTheGameNamesWithLevelsRisingThroughTheTrailers) {
  const Catalogue c = readCatalogue(std::string(LONGHAUL_ASSETS_DIR) + "/catalogue.json");
  std::vector<std::string> trucks, trailers;
  for (const auto& t : c.trucks) trucks.push_back(t.Name);
  for (const auto& t : c.trailers) trailers.push_back(t.Name);
  EXPECT_EQ(trucks, (std::vector<std::string>{"Renault", "Daf", "Iveco", "Volvo", "Ford",
                                              "Mercedes", "Scania"}));
  // Vector comparison is exact and ordered, so the trailing blank in "Refrigerated " is part of
  // the name.
  EXPECT_EQ(trailers,
            (std::vector<std::string>{"CurtainSide", "Container", "FoodTank", "CementTank",
                                      "Refrigerated ", "Woods", "FlatBed", "CarTransporter",
                                      "OpenTop", "Gooseneck", "Tipper", "Overweight"}));
  // Starts at 1 because each trailer is compared with the one before it. Equal neighbouring levels
  // fail as well.
  for (std::size_t i = 1; i < c.trailers.size(); ++i)
    EXPECT_GT(c.trailers[i].Level, c.trailers[i - 1].Level);
  for (const auto& t : c.trucks) {
    EXPECT_GT(t.Hp, 0) << t.Name;
    EXPECT_EQ(t.Image, "Truck/" + t.Name);
  }
  // A new game owns the first truck and trailer: both must be reachable at level 1.
  EXPECT_EQ(c.trucks.front().Level, 1);
  EXPECT_EQ(c.trailers.front().Level, 1);
}

TEST(Catalogue, RefusesBadOffersNamingFileAndEntry) {
  // The number 4294967396 is 2^32 + 100, so cut to 32 bits it would look like a believable 100
  // horsepower.
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"a name shared by a truck and a trailer",
       R"({"trucks":[{"Name":"Woods","Price":1,"Hp":1,"Level":1,"Image":"Truck/Woods"}],
           "trailers":[{"Name":"Woods","Price":1,"Hp":0,"Level":1,"Image":"Trailer/Woods"}]})",
       "trailers[0].Name: \"Woods\" is already offered"},
      {"a missing price", R"({"trucks":[{"Name":"A","Hp":1,"Level":1,"Image":""}],"trailers":[]})",
       "trucks[0]: missing Price"},
      {"a negative price",
       R"({"trucks":[{"Name":"A","Price":-5,"Hp":1,"Level":1,"Image":""}],"trailers":[]})",
       "trucks[0].Price"},
      {"a level of 0",
       R"({"trucks":[],"trailers":[{"Name":"B","Price":1,"Hp":0,"Level":0,"Image":""}]})",
       "trailers[0].Level"},
      {"no trailer list", R"({"trucks":[]})", "trailers: expected a list"},
      {"broken JSON", R"({"trucks":[)", "not valid JSON"},
      {"a price beyond any number",
       R"({"trucks":[{"Name":"A","Price":1e400,"Hp":1,"Level":1,"Image":""}],"trailers":[]})",
       "/trucks/0/Price: the number 1e400 is out of range"},
      {"horsepower beyond whole numbers",
       R"({"trucks":[{"Name":"A","Price":1,"Hp":4294967396,"Level":1,"Image":""}],"trailers":[]})",
       "trucks[0].Hp"},
  };
  for (const Case& c : cases) {
    const std::string file = writeFile("catalogue_case.json", c.text);
    try {
      readCatalogue(file);
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const std::runtime_error& e) {
      // The message must hold the full path as well as the entry, so a reader can tell which file
      // to open.
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

}  // namespace

}  // namespace lh::truck
