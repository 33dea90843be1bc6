// Cylinders, cones and spheres: each is one profile revolved about the y axis.
#include "platform/content/MeshInternal.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace lh {
namespace {

using meshdetail::ProfilePoint;
using meshdetail::RevolveSection;
using meshdetail::RevolveUv;

RevolveSection capSection(float radius, float height, bool top, float planarRadius) {
  const glm::vec2 normal(0.0f, top ? 1.0f : -1.0f);
  // The points leave v unset because planar mapping takes both texture coordinates from the
  // position.
  RevolveSection cap{{}, RevolveUv::Planar, planarRadius};
  // Bottom caps run outward and top caps inward, so both face away from the solid.
  const ProfilePoint centre{{0.0f, height}, normal};
  const ProfilePoint rim{{radius, height}, normal};
  cap.points =
      top ? std::vector<ProfilePoint>{rim, centre} : std::vector<ProfilePoint>{centre, rim};
  return cap;
}

MeshData buildFrustum(float bottomRadius, float topRadius, float height, int segments, bool caps,
                      Axis axis) {
  const float half = height * 0.5f;
  // The side's outward normal is the profile direction (dr, dy) turned to (dy, -dr).
  const glm::vec2 sideNormal = glm::normalize(glm::vec2(height, bottomRadius - topRadius));
  // Both caps are mapped with the larger radius, so the texture has the same scale on each and the
  // smaller cap shows only the middle of the picture.
  const float planarRadius = std::fmax(bottomRadius, topRadius);
  MeshBuilder builder;
  // An end with radius 0 is already closed by the side's fan and has no disc to cover.
  if (caps && bottomRadius > 0.0f) {
    meshdetail::revolve(builder, capSection(bottomRadius, -half, false, planarRadius), segments);
  }
  // For a cone of bottom radius 0.5, top radius 0 and height 1, the side normal is (1, 0.5)
  // normalized, about (0.89, 0.45). The side and the caps are revolved separately, which keeps the
  // rim a hard edge.
  RevolveSection side{
      {{{bottomRadius, -half}, sideNormal, 0.0f}, {{topRadius, half}, sideNormal, 1.0f}}};
  meshdetail::revolve(builder, side, segments);
  if (caps && topRadius > 0.0f) {
    meshdetail::revolve(builder, capSection(topRadius, half, true, planarRadius), segments);
  }
  MeshData mesh = builder.finish();
  meshdetail::alignToAxis(mesh, axis);
  return mesh;
}

}  // namespace

MeshData buildCylinder(const CylinderDef& def) {
  meshdetail::requirePositive("cylinder", "radius", def.radius);
  meshdetail::requirePositive("cylinder", "height", def.height);
  meshdetail::requireCount("cylinder", "segments", def.segments, 3);
  return buildFrustum(def.radius, def.radius, def.height, def.segments, def.caps, def.axis);
}

MeshData buildCone(const ConeDef& def) {
  meshdetail::requireNonNegative("cone", "bottomRadius", def.bottomRadius);
  meshdetail::requireNonNegative("cone", "topRadius", def.topRadius);
  // With both radii 0 the two side rings would lie on the axis and connectRings would make no
  // triangles.
  if (def.bottomRadius == 0.0f && def.topRadius == 0.0f) {
    meshdetail::fail("cone", "bottomRadius", "and \"topRadius\" must not both be 0");
  }
  meshdetail::requirePositive("cone", "height", def.height);
  meshdetail::requireCount("cone", "segments", def.segments, 3);
  return buildFrustum(def.bottomRadius, def.topRadius, def.height, def.segments, def.caps,
                      def.axis);
}

MeshData buildSphere(const SphereDef& def) {
  meshdetail::requirePositive("sphere", "radius", def.radius);
  meshdetail::requireCount("sphere", "segments", def.segments, 3);
  // With a single ring both profile points would be poles, and two axis points produce no surface.
  meshdetail::requireCount("sphere", "rings", def.rings, 2);
  RevolveSection surface;
  // The profile climbs from the bottom pole to the top one, the same direction as a cylinder's
  // side, so the surface faces outward.
  for (int k = 0; k <= def.rings; ++k) {
    const float polar = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(def.rings);
    // sin(pi) is not exactly 0 in floats; the poles must sit on the axis to close the surface.
    const bool pole = k == 0 || k == def.rings;
    // On a sphere about the origin the unit normal is also the direction of the position. With 4
    // rings, k = 1 is 45 degrees from the bottom pole and gives about (0.71, -0.71).
    const glm::vec2 normal(pole ? 0.0f : std::sin(polar),
                           pole ? (k == 0 ? -1.0f : 1.0f) : -std::cos(polar));
    const float v = static_cast<float>(k) / static_cast<float>(def.rings);
    surface.points.push_back({normal * def.radius, normal, v});
  }
  MeshBuilder builder;
  meshdetail::revolve(builder, surface, def.segments);
  return builder.finish();
}

}  // namespace lh
