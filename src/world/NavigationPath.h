#pragma once
// The route-piece component of the resource "Navigation": for which (From, To) city pairs its
// piece is part of the route, and whether its spline runs in the driving direction.
#include "platform/core/Component.h"
#include "state/Custom.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

namespace lh {
class ComponentRegistry;
class GameObject;
}  // namespace lh

namespace lh::world {

class NavigationPath : public lh::Component {
 public:
  struct Navigate {
    state::Custom::Cities From = state::Custom::Cities::Berlin;
    std::vector<state::Custom::Cities> To;
    bool operator==(const Navigate&) const = default;
  };

  std::vector<Navigate> NavigateTo;
  // The spline runs in the driving direction; false: it runs against it.
  bool IsArrowsStraight = true;

  // Some entry has `From` = from and lists `to`; cities compared by their names as text.
  bool isOnRoute(std::string_view from, std::string_view to) const;
};

// Cities are written as their names ("Berlin"); an unknown name is refused with the name quoted.
void to_json(nlohmann::json& json, const NavigationPath::Navigate& entry);
void from_json(const nlohmann::json& json, NavigationPath::Navigate& entry);

void registerNavigationPath(lh::ComponentRegistry& registry);

// Whether a route piece is driven against its spline's point order: its NavigationPath says so,
// or its name is a city's entry ("enter" in any case).
bool drivenAgainstItsPoints(const lh::GameObject& piece);

}  // namespace lh::world
