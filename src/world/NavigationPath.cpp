/*
 * Converts a route piece's city table to and from JSON, looks up city pairs in it, and tells which
 * pieces are driven against their points. In memory a city is an enum value and in JSON it is a
 * name, so both directions pass through the name conversion of state::Custom.
 */
#include "world/NavigationPath.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace lh::world {

namespace {

state::Custom::Cities cityFromJson(const nlohmann::json& json) {
  const std::string name = json.get<std::string>();
  const auto city = state::Custom::cityFromName(name);
  if (!city) throw std::invalid_argument("\"" + name + "\" is not one of the game's cities");
  return *city;
}

}  // namespace

// An origin may have several entries: when one fits `from` but lacks `to`, the search goes on to
// the next.
bool NavigationPath::isOnRoute(std::string_view from, std::string_view to) const {
  return std::any_of(NavigateTo.begin(), NavigateTo.end(), [&](const Navigate& entry) {
    return state::Custom::cityName(entry.From) == from &&
           std::any_of(entry.To.begin(), entry.To.end(), [&](state::Custom::Cities city) {
             return state::Custom::cityName(city) == to;
           });
  });
}

void to_json(nlohmann::json& json, const NavigationPath::Navigate& entry) {
  json = nlohmann::json::object();
  json["From"] = std::string(state::Custom::cityName(entry.From));
  nlohmann::json to = nlohmann::json::array();
  for (state::Custom::Cities city : entry.To)
    to.push_back(std::string(state::Custom::cityName(city)));
  json["To"] = std::move(to);
}

void from_json(const nlohmann::json& json, NavigationPath::Navigate& entry) {
  entry.From = cityFromJson(json.at("From"));
  // Without this, reading into an entry that already holds cities would add to its list.
  entry.To.clear();
  for (const nlohmann::json& city : json.at("To")) entry.To.push_back(cityFromJson(city));
}

void registerNavigationPath(lh::ComponentRegistry& registry) {
  registry.add<NavigationPath>("NavigationPath")
      .field("NavigateTo", &NavigationPath::NavigateTo)
      .field("IsArrowsStraight", &NavigationPath::IsArrowsStraight);
}

bool drivenAgainstItsPoints(const lh::GameObject& piece) {
  // Without the component, or with the flag true, the name still decides; this is how the city
  // pieces, which carry no table, are told apart.
  if (const auto* path = piece.getComponent<NavigationPath>(); path && !path->IsArrowsStraight)
    return true;
  std::string lower = piece.name();
  // Taking each byte as unsigned char keeps std::tolower defined for the bytes of non-ASCII
  // letters.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find("enter") != std::string::npos;
}

}  // namespace lh::world
