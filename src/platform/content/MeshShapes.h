#pragma once
// Procedural shapes for the game's low-poly models, roads and ground. Every builder takes a
// definition struct whose defaults make a sensible one-metre-ish shape, centres the shape on the
// origin unless said otherwise, and throws std::invalid_argument naming the member when a value
// cannot make a mesh. Seen from outside, textures read u to the right and v upward.
#include "platform/content/MeshData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <functional>
#include <vector>

namespace lh {

enum class Axis { X, Y, Z };

// Part of a texture: (u0, v0) bottom-left to (u1, v1) top-right.
struct UvRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{1.0f};
};

struct BoxDef {
  glm::vec3 size{1.0f};
  // Faces in the order +x, -x, +y, -y, +z, -z; each maps its whole face onto its rectangle, so
  // an atlas can give a trailer's sides and back their own pictures.
  std::array<UvRect, 6> faceUvs{};
};
MeshData buildBox(const BoxDef& def);

struct RoundedBoxDef {
  glm::vec3 size{1.0f};
  float radius = 0.1f;  // of edges and corners; at most half the smallest side
  int segments = 4;     // steps around each rounded edge's quarter turn (rounded up to even)
};
MeshData buildRoundedBox(const RoundedBoxDef& def);

// The shape lies along `axis` from -height/2 to +height/2.
struct CylinderDef {
  float radius = 0.5f;
  float height = 1.0f;
  int segments = 16;
  bool caps = true;
  Axis axis = Axis::Y;
};
MeshData buildCylinder(const CylinderDef& def);

// A frustum; a top radius of 0 makes a cone with its tip at +height/2.
struct ConeDef {
  float bottomRadius = 0.5f;
  float topRadius = 0.0f;
  float height = 1.0f;
  int segments = 16;
  bool caps = true;
  Axis axis = Axis::Y;
};
MeshData buildCone(const ConeDef& def);

struct SphereDef {
  float radius = 0.5f;
  int segments = 24;  // around the y axis
  int rings = 12;     // from pole to pole
};
MeshData buildSphere(const SphereDef& def);

// A truck wheel rolling about the x axis, its outer face (hub cap) toward +x, centred on the
// origin. The tyre is a closed rounded band with tread grooves; the rim is a closed dish with a
// hub and raised spokes.
struct WheelDef {
  float radius = 0.5f;  // outside of the tread
  float width = 0.3f;
  float rimRadius = 0.32f;  // where the tyre sits on the rim
  float shoulder = 0.05f;   // rounding of the tyre's edges
  float treadDepth = 0.012f;
  int treadBlocks = 20;  // grooves around; each block takes four steps around
  int segments = 48;     // steps around when the tyre has no tread (treadBlocks 0)
  int spokes = 5;
  float hubRadius = 0.08f;
  glm::vec4 tyreColor{0.09f, 0.09f, 0.1f, 1.0f};
  glm::vec4 rimColor{0.78f, 0.78f, 0.8f, 1.0f};
};
struct WheelParts {
  MeshData tyre;  // coloured tyreColor
  MeshData rim;   // coloured rimColor
};
// The two parts apart, for a renderer that gives tyre and rim their own materials.
WheelParts buildWheelParts(const WheelDef& def);
// Tyre and rim in one mesh, told apart by their vertex colours.
MeshData buildWheel(const WheelDef& def);

enum class PlaneFacing {
  Up,    // in the x-z plane, front toward +y (ground, decals)
  Back,  // in the x-y plane, front toward -z, facing a camera that looks forward (signs)
};
struct PlaneDef {
  glm::vec2 size{1.0f};
  glm::ivec2 subdivisions{1, 1};
  PlaneFacing facing = PlaneFacing::Up;
};
MeshData buildPlane(const PlaneDef& def);

struct PathPoint {
  glm::vec3 position{0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};  // tilts the profile: a banked road leans its up vector
};
// A 2D profile (x to the right, y up, seen looking along the path) swept along a polyline.
// Each profile segment's front is on the left of its direction: a road's top runs from left to
// right, a closed outline runs clockwise. uv.v is the distance along the path in metres; uv.u is
// the distance along the profile in metres unless profileU gives one value per profile point
// (for a road texture spanning 0..1 across its lanes). Corners are mitred so widths stay true.
struct ExtrusionDef {
  std::vector<glm::vec2> profile{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  std::vector<float> profileU;
  std::vector<PathPoint> path{{{0.0f, 0.0f, 0.0f}}, {{0.0f, 0.0f, 1.0f}}};
  bool closed = false;  // the profile's last point joins its first
  bool smooth = false;  // shared normals across profile corners (rails) or hard ones (kerbs)
  bool caps = false;    // close both ends of a closed, convex profile
};
MeshData buildExtrusion(const ExtrusionDef& def);

using HeightFunction = std::function<float(float x, float z)>;
// A square of ground at world coordinates: tile (i, j) covers x in [i, i + 1] * tileSize and z in
// [j, j + 1] * tileSize. Vertices come from a global grid, so neighbouring tiles share their edge
// vertices bit for bit, and normals come from the height function's slope one grid step either
// side (sampled past the tile's edge, not taken from its own triangles), so the shading runs
// across tile edges without a seam. The function is called (resolution + 3)^2 times.
struct TerrainTileDef {
  glm::ivec2 tile{0, 0};
  float tileSize = 64.0f;
  int resolution = 32;    // quads along each edge
  float uvSize = 8.0f;    // metres per repeat of the ground texture
  HeightFunction height;  // empty: flat ground at 0
};
MeshData buildTerrainTile(const TerrainTileDef& def);

// Rolling hills from seeded value noise; the same seed gives the same ground on every device.
struct NoiseHeightDef {
  float base = 0.0f;
  float amplitude = 10.0f;    // metres of the first octave
  float wavelength = 200.0f;  // metres of the first octave
  int octaves = 3;            // each halves the amplitude and the wavelength
  int seed = 1;
};
HeightFunction makeNoiseHeight(const NoiseHeightDef& def);

}  // namespace lh
