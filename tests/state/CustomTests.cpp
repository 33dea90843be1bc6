/*
 * Checks the upgrade position tables, the list of cities and the debug output of Custom against
 * fixed expectations. A helper regroups a table by truck, so a missing, doubled or reordered row
 * shows up as a different list of items. The lookup is checked by exact rows and by misses that
 * must give null, the cities by going from value to name and back, and the debug text through a
 * callback installed by the test.
 */
#include "state/Custom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lh::state {

namespace {

const char* const trucks[] = {"Renault", "Daf", "Iveco", "Volvo", "Ford", "Mercedes", "Scania"};

// The items each truck has in a table, in table order.
template <std::size_t N>
std::map<std::string, std::vector<int>> itemsPerTruck(
    const std::array<Custom::UpgradePos, N>& table) {
  std::map<std::string, std::vector<int>> items;
  // Appending keeps the table's order and its duplicates: a doubled first row would give {1, 1, 2}
  // and fail against {1, 2}.
  for (const auto& row : table) items[std::string(row.truck)].push_back(row.item);
  return items;
}

TEST(Custom, EachTableHoldsTheItemsOfEveryTruckOnce) {
  const auto top = itemsPerTruck(Custom::TopItemsPos);
  const auto middle = itemsPerTruck(Custom::MiddleItemsPos);
  const auto bottom = itemsPerTruck(Custom::BottomItemsPos);
  for (const char* truck : trucks) {
    EXPECT_EQ(top.at(truck), (std::vector<int>{1, 2})) << truck;
    const bool threeMiddle = std::string(truck) == "Volvo" || std::string(truck) == "Renault";
    const std::vector<int> middleItems =
        threeMiddle ? std::vector<int>{1, 2, 3} : std::vector<int>{1, 2};
    EXPECT_EQ(middle.at(truck), middleItems) << truck;
    EXPECT_EQ(bottom.at(truck), (std::vector<int>{1, 2, 3})) << truck;
  }
  // All seven names were found above, so a size of seven rules out a row under another or misspelt
  // name.
  EXPECT_EQ(top.size(), 7u);
  EXPECT_EQ(middle.size(), 7u);
  EXPECT_EQ(bottom.size(), 7u);
}

TEST(Custom, LookupFindsTheRowOfTruckAndItem) {
  const Custom::UpgradePos* volvo3 = Custom::findPos(Custom::MiddleItemsPos, "Volvo", 3);
  ASSERT_NE(volvo3, nullptr);
  EXPECT_EQ(volvo3->pos, glm::vec3(0.64168f, 0.461f, 1.3107f));
  EXPECT_EQ(volvo3->rot, glm::vec3(0, -180, 0));
  EXPECT_EQ(volvo3->scale, glm::vec3(0.3587642f, 0.4172243f, 0.4172243f));
  EXPECT_NE(volvo3->scale.x, volvo3->scale.y);

  // The misses: an item this truck lacks, an item past the two of the top table, a name in the
  // wrong case and item 0, since items count from 1.
  EXPECT_EQ(Custom::findPos(Custom::MiddleItemsPos, "Mercedes", 3), nullptr);
  EXPECT_EQ(Custom::findPos(Custom::TopItemsPos, "Volvo", 3), nullptr);
  EXPECT_EQ(Custom::findPos(Custom::TopItemsPos, "volvo", 1), nullptr);  // names match exactly
  EXPECT_EQ(Custom::findPos(Custom::BottomItemsPos, "Scania", 0), nullptr);

  const Custom::UpgradePos* scania2 = Custom::findPos(Custom::BottomItemsPos, "Scania", 2);
  ASSERT_NE(scania2, nullptr);
  EXPECT_EQ(scania2->rot, glm::vec3(-1.599f, 0, 180));
  const Custom::UpgradePos* renault1 = Custom::findPos(Custom::TopItemsPos, "Renault", 1);
  ASSERT_NE(renault1, nullptr);
  EXPECT_EQ(renault1->pos, glm::vec3(-0.004f, -0.797f, 0.779f));
  EXPECT_EQ(renault1->rot, glm::vec3(90, 0, 0));
}

TEST(Custom, CitiesHaveTheirValuesAndNamesInOrder) {
  const char* names[] = {"Berlin", "Bremen", "Leipzig", "Frankfurt", "Prague",
                         "Munich", "Milan",  "Venice",  "Vienna"};
  // An assertion that stops the test, because the loop below indexes the list up to 8.
  ASSERT_EQ(Custom::allCities().size(), 9u);
  for (int value = 0; value < 9; ++value) {
    const Custom::Cities city = Custom::allCities()[value];
    EXPECT_EQ(static_cast<int>(city), value);
    EXPECT_EQ(Custom::cityName(city), names[value]);
    EXPECT_EQ(Custom::cityFromName(names[value]), city);
  }
  EXPECT_EQ(static_cast<int>(Custom::Cities::Frankfurt), 3);
  EXPECT_EQ(Custom::cityFromName("berlin"), std::nullopt);
  EXPECT_EQ(Custom::cityFromName("Berlin "), std::nullopt);
  EXPECT_EQ(Custom::cityFromName(""), std::nullopt);
}

TEST(Custom, DebugGoesToTheInstalledDisplay) {
  std::string shown;
  Custom::setDebugDisplay([&](const std::string& text) { shown = text; });
  Custom::Debug("speed 81");
  EXPECT_EQ(shown, "speed 81");
  // The installed lambda holds a reference to the local `shown`, so it must be removed before the
  // test returns. The unchanged text below shows that it is no longer called.
  Custom::setDebugDisplay(nullptr);
  Custom::Debug("no display");  // must not crash without a scene
  EXPECT_EQ(shown, "speed 81");
}

}  // namespace

}  // namespace lh::state
