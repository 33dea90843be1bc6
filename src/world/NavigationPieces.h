#pragma once
// The route pieces of the resource "Navigation", computed from the world's shortest routes:
//   City/<city>Exit, City/<city>Enter   the city's own streets (chosen by name, no table);
//   Roads/<road>Forward, <road>Backward one per road and driving direction some route uses;
//                                       a Backward piece keeps the road's point order and says
//                                       so with IsArrowsStraight false;
//   Junction/Turn...                    the curve from one road to the next at a junction or a
//                                       city passed on the way;
//   Junction/<city>-<piece>, <piece>-<city>
//                                       the short links between a city's streets and its first
//                                       or last road: the "-" keeps them out of the progress.
// Pieces live under the route object, which is pitched 180 degrees at (0, -2, 0); their points
// are written in that frame, so the copies land on the road surface.
#include "world/World.h"
#include "world/WorldGround.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace lh::world {

struct RoutePiece {
  std::string group;  // "City", "Roads" or "Junction"
  std::string name;
  std::vector<glm::vec3> points;                      // world space, in spline order
  std::optional<std::vector<World::Navigate>> table;  // NavigateTo; none for City pieces
  bool IsArrowsStraight = true;
};

// Height of the route line above the road surface.
inline constexpr float kRouteLift = 0.6f;
// Width of the drawn route line on the map cameras' layer.
inline constexpr float kRouteLineWidth = 6.0f;
// Most metres between two points of a road piece.
inline constexpr float kPointSpacing = 30.0f;

// The route object's placement (position (0, -2, 0), pitch 180 degrees) and the conversion of a
// world point into its frame.
glm::vec3 toRouteFrame(const glm::vec3& world);

std::vector<RoutePiece> pieces(const World& world, const WorldGround& ground);

// The resource entry: groups City, Roads, Junction and the arrow template Generator.
nlohmann::json resource(const World& world, const WorldGround& ground);
// Just the "Generator" entry (also put into the scene object "Navigation").
nlohmann::json generatorEntry();

}  // namespace lh::world
