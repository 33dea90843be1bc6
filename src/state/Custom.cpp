/*
 * Supplies fixed placement tables for truck parts, conversion between cities and their names, and
 * a debug text output that can be redirected. The tables are plain constant data, keyed by a truck
 * name and a number. Both city conversions read one name array by position, so they agree with
 * each other as long as its order follows the enum. Debug text goes to the installed display, or
 * to the log when there is none.
 */
#include "state/Custom.h"

#include "platform/core/Log.h"

namespace lh::state {

namespace {

// The function object is created on the first call, so a display can be installed even while other
// static objects are still being set up. Returning a reference lets the setter replace it in
// place. No lock guards it, so callers on several threads must order their access themselves.
std::function<void(const std::string&)>& debugDisplay() {
  static std::function<void(const std::string&)> display;
  return display;
}

// A name's position is the numeric value of its city, so entries must stay in the order of the
// enum. Inserting or moving a name on one side alone would shift the names of other cities without
// a compile error.
constexpr std::array<std::string_view, 9> cityNames = {
    "Berlin", "Bremen", "Leipzig", "Frankfurt", "Prague", "Munich", "Milan", "Venice", "Vienna"};

}  // namespace

// Constant-initialised: the tables are complete before any code runs, static or not.
constinit const std::array<Custom::UpgradePos, 14> Custom::TopItemsPos = {{
    {"Volvo", 1, {-0.013f, 2.593f, 2.47f}, {0, 0, 0}, {0.3938006f, 0.4525122f, 0.4525122f}},
    {"Volvo", 2, {-0.013f, 2.66f, 2.53f}, {0, 0, 180}, {0.3938006f, 0.4525122f, 0.4525122f}},
    {"Renault", 1, {-0.004f, -0.797f, 0.779f}, {90, 0, 0}, {0.4251617f, 0.4525122f, 0.4525122f}},
    {"Renault", 2, {-0.004f, -0.844f, 0.821f}, {90, 180, 0}, {0.4251617f, 0.4525122f, 0.4525122f}},
    {"Daf", 1, {-0.004f, -0.606f, 1.277f}, {90, 0, 0}, {0.3940265f, 0.4107178f, 0.4107178f}},
    {"Daf", 2, {-0.004f, -0.661f, 1.304f}, {90, 180, 0}, {0.3940265f, 0.4107178f, 0.4107178f}},
    {"Iveco", 1, {-0.004f, -0.661f, 0.671f}, {90, 0, 0}, {0.4100417f, 0.4274114f, 0.4274114f}},
    {"Iveco", 2, {-0.004f, -0.635f, 0.788f}, {90, 0, 180}, {0.4271807f, 0.4452764f, 0.4452764f}},
    {"Ford", 1, {-0.004f, -0.608f, 0.924f}, {90, 0, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Ford", 2, {-0.004f, -0.593f, 0.969f}, {90, 0, 180}, {0.3887345f, 0.4052016f, 0.4052016f}},
    {"Mercedes", 1, {0, 1.149f, 0.514f}, {0, 0, 0}, {0.3938006f, 0.4525122f, 0.4525122f}},
    {"Mercedes", 2, {0, 1.247f, 0.563f}, {0, 0, 180}, {0.3780486f, 0.4344117f, 0.4344117f}},
    {"Scania", 1, {0, 0.956f, 0.715f}, {0, 0, 0}, {0.4036791f, 0.4525122f, 0.4525122f}},
    {"Scania", 2, {0, 0.992f, 0.732f}, {0, 0, 180}, {0.4200032f, 0.4785291f, 0.4785291f}},
}};

// Numbers 1 and 2 exist for all seven trucks, but number 3 only for the first two, which makes 16
// rows. Code that looks up a third item must be ready to find no row for the other five. When
// adding a row, raise the array size too: too many rows fail to compile, while too few leave blank
// rows at the end.
constinit const std::array<Custom::UpgradePos, 16> Custom::MiddleItemsPos = {{
    {"Volvo", 1, {0, 0.356f, 3.128f}, {-85.755f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Volvo", 2, {0, 0.531f, 3.11f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Volvo", 3, {0.64168f, 0.461f, 1.3107f}, {0, -180, 0}, {0.3587642f, 0.4172243f, 0.4172243f}},
    {"Renault", 1, {0, 0.681f, 2.94f}, {-85.85101f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Renault", 2, {0, 0.877f, 2.94f}, {-87.553f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Renault", 3, {0.64168f, 0.343f, 1.3107f}, {0, -180, 0}, {0.3587642f, 0.4172243f, 0.4172243f}},
    {"Daf", 1, {0, 0.68f, 3.128f}, {-85.755f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Daf", 2, {0, 0.697f, 3.11f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Iveco", 1, {0, 0.68f, 3.385f}, {-86.86f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Iveco", 2, {0, 0.697f, 3.358f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Ford", 1, {0, 0.548f, 3.365f}, {-86.86f, 0, 180}, {0.4525122f, 0.4525122f, 0.4525122f}},
    {"Ford", 2, {0, 0.593f, 3.353f}, {-87.006f, 0, 180}, {0.414732f, 0.414732f, 0.414732f}},
    {"Mercedes", 1, {0, 0.735f, 3.089f}, {-93.384f, 180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Mercedes", 2, {0, 0.735f, 3.089f}, {-93.384f, 180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Scania", 1, {0, 0.735f, 3.148f}, {-88.207f, -180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
    {"Scania", 2, {0, 0.735f, 3.127f}, {-90.68f, -180, 0}, {0.3843321f, 0.4006127f, 0.4006127f}},
}};

// Here each of the seven trucks has numbers 1 to 3, hence 21 rows. Every row has to remain a
// compile-time constant, because constinit rejects an initialiser that needs code to run at
// startup.
constinit const std::array<Custom::UpgradePos, 21> Custom::BottomItemsPos = {{
    {"Volvo",
     1,
     {-0.012f, -0.322f, 2.727f},
     {-85.755f, 0, 180},
     {0.4197269f, 0.4525122f, 0.4525122f}},
    {"Volvo", 2, {-0.013f, -0.343f, 2.475f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Volvo", 3, {-0.013f, -0.343f, 2.512f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Renault",
     1,
     {-0.04f, -0.283f, 2.636f},
     {-85.755f, 0, 180},
     {0.46147f, 0.241523f, 0.4525122f}},
    {"Renault", 2, {-0.025f, -0.257f, 2.526f}, {0, 0, 180}, {0.4602681f, 0.4396159f, 0.4637209f}},
    {"Renault", 3, {-0.025f, -0.211f, 2.563f}, {0, 0, 180}, {0.4602681f, 0.4396159f, 0.4637209f}},
    {"Daf",
     1,
     {-0.003f, -0.219f, 2.729f},
     {-88.832f, 0, 180},
     {0.4366862f, 0.3703886f, 0.4525122f}},
    {"Daf", 2, {-0.013f, -0.224f, 2.475f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Daf", 3, {-0.013f, -0.245f, 2.512f}, {0, 0, 180}, {0.4342152f, 0.414732f, 0.7637316f}},
    {"Iveco",
     1,
     {-0.003f, -0.276f, 2.949f},
     {-88.832f, 0, 180},
     {0.4500372f, 0.3703886f, 0.4525122f}},
    {"Iveco", 2, {-0.013f, -0.272f, 2.711f}, {0, 0, 180}, {0.4664843f, 0.414732f, 0.7637316f}},
    {"Iveco", 3, {-0.013f, -0.251f, 2.773f}, {0, 0, 180}, {0.462579f, 0.414732f, 0.7637316f}},
    {"Ford",
     1,
     {-0.003f, -0.317f, 2.883f},
     {-88.832f, 0, 180},
     {0.4682405f, 0.4356198f, 0.4800702f}},
    {"Ford", 2, {-0.013f, -0.325f, 2.695f}, {0, 0, 180}, {0.4793704f, 0.4230267f, 0.7790062f}},
    {"Ford", 3, {-0.013f, -0.294f, 2.81f}, {0, 0, 180}, {0.4690492f, 0.4579231f, 0.6577144f}},
    {"Mercedes", 1, {0, -0.188f, 2.679f}, {-88.832f, 0, 180}, {0.423035f, 0.3481652f, 0.4253614f}},
    {"Mercedes", 2, {0, -0.218f, 2.564f}, {0, 0, 180}, {0.423035f, 0.3481652f, 0.5323175f}},
    {"Mercedes", 3, {0, -0.219f, 2.546f}, {3.048f, 0, 180}, {0.423035f, 0.3481652f, 0.6155945f}},
    {"Scania", 1, {0, -0.241f, 2.834f}, {-90.715f, 0, 180}, {0.4314957f, 0.3551285f, 0.4338686f}},
    {"Scania", 2, {0, -0.276f, 2.686f}, {-1.599f, 0, 180}, {0.4409923f, 0.3481652f, 0.5686393f}},
    {"Scania", 3, {0, -0.254f, 2.676f}, {0, 0, 180}, {0.4360654f, 0.3481652f, 0.6155945f}},
}};

void Custom::Debug(const std::string& s) {
  // The test is needed because calling an empty std::function throws. Text sent before a display
  // is installed therefore lands in the log.
  if (debugDisplay()) {
    debugDisplay()(s);
  } else {
    lh::log::debug("debug text: " + s);
  }
}

// Passing an empty function removes the display and sends later text back to the log.
void Custom::setDebugDisplay(std::function<void(const std::string&)> display) {
  debugDisplay() = std::move(display);
}

// The array has static storage, so the returned reference stays valid for the whole run. Its order
// is the same as that of the name array.
const std::array<Custom::Cities, 9>& Custom::allCities() {
  static constexpr std::array<Cities, 9> cities = {
      Cities::Berlin, Cities::Bremen, Cities::Leipzig, Cities::Frankfurt, Cities::Prague,
      Cities::Munich, Cities::Milan,  Cities::Venice,  Cities::Vienna};
  return cities;
}

// A negative value turns into a very large index when cast, so the single upper bound catches bad
// values at both ends and returns an empty view. Other results point at string literals and never
// dangle.
std::string_view Custom::cityName(Cities city) {
  const auto index = static_cast<std::size_t>(city);
  return index < cityNames.size() ? cityNames[index] : std::string_view();
}

std::optional<Custom::Cities> Custom::cityFromName(std::string_view name) {
  for (std::size_t i = 0; i < cityNames.size(); ++i) {
    // The match is exact and case-sensitive: "Prague" is found at index 4 and becomes the city
    // with value 4, while "prague" or an empty name runs through the loop and gives no value.
    if (cityNames[i] == name) return static_cast<Cities>(i);
  }
  return std::nullopt;
}

}  // namespace lh::state
