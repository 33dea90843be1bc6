#pragma once
// Meshes described in content files, e.g. {"shape": "box", "size": [2, 1, 4]}.
#include "platform/content/MeshData.h"

#include <nlohmann/json_fwd.hpp>

namespace lh {

// Builds the mesh a description names. "shape" is one of box, roundedBox, cylinder, cone,
// sphere, wheel, plane, quad (a plane facing back), extrusion, terrain and group; the other
// fields are named after the members of the shape's definition struct (MeshShapes.h) and may be
// left out for their defaults. Vectors are arrays ([x, y, z]), enumerations lower-case strings
// ("axis": "x"), colours [r, g, b] or [r, g, b, a]. Extra fields on every shape:
//   "color"                          tints every vertex;
//   "position", "rotation", "scale"  place it (degrees, the game's Euler order), mostly for the
//                                    "parts" of a group;
//   wheel "part": "both" | "tyre" | "rim";
//   terrain "height": a number (flat) or the fields of NoiseHeightDef.
// A bad description throws std::invalid_argument naming the field by its path in the
// description ("parts[2].size") and what was expected; unknown fields are refused, since they
// are almost always typing mistakes.
MeshData buildMesh(const nlohmann::json& description);

}  // namespace lh
