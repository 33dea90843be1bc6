#pragma once
// Shared by the shape builders only: value checks and surfaces of revolution.
#include "platform/content/MeshBuilder.h"
#include "platform/content/MeshShapes.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace lh::meshdetail {

// Each throws std::invalid_argument: "<shape>: "<field>" must be ..., got <value>".
void requirePositive(const char* shape, const char* field, float value);
void requireNonNegative(const char* shape, const char* field, float value);
// Counts of steps are capped so a typing slip in a content file cannot ask for a mesh that
// exhausts a phone's memory.
constexpr int kMaxSteps = 1024;
void requireCount(const char* shape, const char* field, int value, int minimum,
                  int maximum = kMaxSteps);
[[noreturn]] void fail(const char* shape, const char* field, const std::string& expected);

// A point of a profile in the (radius, height) half plane, revolved about the y axis.
struct ProfilePoint {
  glm::vec2 point{0.0f};   // (distance from the axis, height)
  glm::vec2 normal{0.0f};  // (outward from the axis, up), unit length
  float v = 0.0f;
  float groove = 0.0f;  // how much of the column's groove depth cuts into this point
};

enum class RevolveUv {
  Wrapped,  // u around the axis, v from the profile
  Planar,   // u, v from the position across a flat cap, as seen from its front
};

// One smooth band of a profile. Bands meet with hard edges. Going from one point to the next,
// the front is on the side the normal's (dy, -dr) rule gives: bottom cap outward, side upward,
// top cap inward makes a closed, outward-facing solid.
struct RevolveSection {
  std::vector<ProfilePoint> points;
  RevolveUv uv = RevolveUv::Wrapped;
  float planarRadius = 1.0f;  // radius mapped to the cap texture's edge
};

// Adds the section swept once around the y axis in `segments` steps. Points on the axis become
// single-triangle fans (no degenerate triangles). grooveDepth, if not empty, holds one radial
// depth per step, applied to points by their groove weight.
void revolve(MeshBuilder& builder, const RevolveSection& section, int segments,
             const std::vector<float>& grooveDepth = {});

// Turns a shape built along y so that it lies along `axis` (a proper rotation: winding holds).
void alignToAxis(MeshData& mesh, Axis axis);

}  // namespace lh::meshdetail
