// Wheels: a tyre and a rim, both revolved about y and then laid along x.
#include "platform/content/MeshInternal.h"
#include "platform/content/MeshOps.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>

namespace lh {
namespace {

using meshdetail::ProfilePoint;
using meshdetail::RevolveSection;

// The tyre and rim builders do no checks of their own and depend on these rules, so this must run
// before either of them.
void validate(const WheelDef& def) {
  meshdetail::requirePositive("wheel", "radius", def.radius);
  meshdetail::requirePositive("wheel", "width", def.width);
  meshdetail::requirePositive("wheel", "rimRadius", def.rimRadius);
  meshdetail::requirePositive("wheel", "hubRadius", def.hubRadius);
  meshdetail::requirePositive("wheel", "shoulder", def.shoulder);
  meshdetail::requireNonNegative("wheel", "treadDepth", def.treadDepth);
  // Each block becomes four steps around, so a quarter of the step limit keeps the ring within it.
  meshdetail::requireCount("wheel", "treadBlocks", def.treadBlocks, 0, meshdetail::kMaxSteps / 4);
  meshdetail::requireCount("wheel", "spokes", def.spokes, 0, 64);
  if (def.treadBlocks == 0) meshdetail::requireCount("wheel", "segments", def.segments, 3);
  // Leaves a sidewall of positive height between the rim seat and the start of the shoulder.
  if (def.rimRadius + def.shoulder >= def.radius) {
    meshdetail::fail("wheel", "rimRadius", "plus \"shoulder\" must stay below \"radius\"");
  }
  // Leaves a flat band of tread between the two shoulders.
  if (2.0f * def.shoulder >= def.width) {
    meshdetail::fail("wheel", "shoulder", "must be under half of \"width\"");
  }
  // Keeps the groove floor further out than the top of the sidewall.
  if (def.treadDepth >= def.shoulder && def.treadDepth > 0.0f) {
    meshdetail::fail("wheel", "treadDepth", "must be smaller than \"shoulder\"");
  }
  // The lip's inner radius is 0.82 of rimRadius, so this bound leaves a ring of dish between hub
  // and lip.
  if (def.hubRadius >= def.rimRadius * 0.8f) {
    meshdetail::fail("wheel", "hubRadius", "must be under 0.8 of \"rimRadius\"");
  }
}

// Must agree with the length of treadPattern, which revolve indexes by step: 20 blocks give 80
// steps and 80 depths.
int stepsAround(const WheelDef& def) {
  return def.treadBlocks > 0 ? def.treadBlocks * 4 : def.segments;
}

// Per step around: two steps of block, two of groove, with sloped walls between.
std::vector<float> treadPattern(const WheelDef& def) {
  // Stays empty without tread blocks, and addRing reads an empty list as no groove. Otherwise the
  // depths repeat as 0, 0, d, d, and the walls slope between the second and third step and between
  // the fourth and the next block.
  std::vector<float> depth;
  for (int j = 0; j < def.treadBlocks * 4; ++j) depth.push_back(j % 4 < 2 ? 0.0f : def.treadDepth);
  return depth;
}

// Takes a normal of any non-zero length. The v of 0 is a placeholder until assignProfileV fills it
// in.
ProfilePoint at(float radius, float height, glm::vec2 normal, float groove = 0.0f) {
  return {{radius, height}, glm::normalize(normal), 0.0f, groove};
}

// The tread band and its rounded shoulders, from the inner sidewall's top to the outer one's.
std::vector<ProfilePoint> treadProfile(const WheelDef& def) {
  const float half = def.width * 0.5f;
  const float s = def.shoulder;
  std::vector<ProfilePoint> points;
  constexpr int kShoulderSteps = 3;
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k <= kShoulderSteps; ++k) {
      // The second side counts down, so the profile runs continuously: up the inner shoulder,
      // across the tread, then down the outer shoulder.
      const float t = static_cast<float>(side == 0 ? k : kShoulderSteps - k) / kShoulderSteps;
      const float angle = t * glm::half_pi<float>();  // 0 on the sidewall, 90 degrees on the tread
      const glm::vec2 normal(std::sin(angle), (side == 0 ? -1.0f : 1.0f) * std::cos(angle));
      const float centreHeight = side == 0 ? -half + s : half - s;
      // The ends are written out so they meet the sidewalls exactly, closing the tyre.
      const bool sidewallEnd = t == 0.0f;
      // With radius 0.5, width 0.3 and shoulder 0.05, the inner point at t = 1/3 has an angle of
      // 30 degrees and lands at radius 0.475 and height about -0.143.
      const float radius = sidewallEnd ? def.radius - s : def.radius - s + s * normal.x;
      const float height = sidewallEnd ? (side == 0 ? -half : half) : centreHeight + s * normal.y;
      // t is also the groove factor, so grooves have full depth on the tread and fade to nothing
      // at the sidewalls, where the ungrooved sections join.
      points.push_back(at(radius, height, normal, t));
    }
  }
  return points;
}

// Gives every point of the sections a v running once around the whole closed profile.
void assignProfileV(std::vector<RevolveSection*> sections) {
  // The sections must be passed in outline order and have a total length above 0. Steps between
  // sections are not counted, so the end of one and the start of the next get the same v.
  float total = 0.0f;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    auto& points = sections[i]->points;
    for (std::size_t k = 1; k < points.size(); ++k) {
      total += glm::distance(points[k - 1].point, points[k].point);
    }
  }
  // Repeats the additions of the first pass in the same order, so the last point ends at v = 1.
  float walked = 0.0f;
  for (auto* section : sections) {
    auto& points = section->points;
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (k > 0) walked += glm::distance(points[k - 1].point, points[k].point);
      points[k].v = walked / total;
    }
  }
}

MeshData buildTyre(const WheelDef& def) {
  const float half = def.width * 0.5f;
  const float sidewallTop = def.radius - def.shoulder;
  // The four sections go round the cross-section: out along the inner sidewall, across the tread,
  // in along the outer sidewall and back along the rim seat. Reversing one would turn its faces
  // inward.
  RevolveSection inner{{at(def.rimRadius, -half, {0, -1}), at(sidewallTop, -half, {0, -1})}};
  RevolveSection tread{treadProfile(def)};
  RevolveSection outer{{at(sidewallTop, half, {0, 1}), at(def.rimRadius, half, {0, 1})}};
  RevolveSection seat{{at(def.rimRadius, half, {-1, 0}), at(def.rimRadius, -half, {-1, 0})}};
  assignProfileV({&inner, &tread, &outer, &seat});
  const int steps = stepsAround(def);
  MeshBuilder builder;
  builder.setColor(def.tyreColor);
  for (auto* section : {&inner, &outer, &seat}) meshdetail::revolve(builder, *section, steps);
  MeshData tyre = builder.finish();
  // The grooves read best faceted, so the tread gets face normals; the sidewalls stay smooth.
  meshdetail::revolve(builder, tread, steps, treadPattern(def));
  MeshData treadMesh = builder.finish();
  recomputeNormals(treadMesh, NormalMode::Flat);
  // Assigned after the normals are recomputed, so there is one colour for each vertex the mesh has
  // by then.
  treadMesh.colors.assign(treadMesh.positions.size(), def.tyreColor);
  appendMesh(tyre, treadMesh);
  return tyre;
}

// Back plate, barrel, lip, dish and hub as one closed outline (same turning rule as a cylinder).
MeshData buildRimBody(const WheelDef& def, float dishHeight, float lipHeight, float lipRadius) {
  const float half = def.width * 0.5f;
  const float back = -half * 0.8f;
  const float hubTop = half * 0.95f;
  const float r = def.rimRadius;
  // Each piece is its own section because neighbours meet at right angles and need different
  // normals at the shared corner. The outline starts and ends at radius 0, which closes the plate
  // and the cap with fans.
  RevolveSection plate{{at(0, back, {0, -1}), at(r, back, {0, -1})}};
  RevolveSection barrel{{at(r, back, {1, 0}), at(r, lipHeight, {1, 0})}};
  RevolveSection lip{{at(r, lipHeight, {0, 1}), at(lipRadius, lipHeight, {0, 1})}};
  RevolveSection wall{{at(lipRadius, lipHeight, {-1, 0}), at(lipRadius, dishHeight, {-1, 0})}};
  RevolveSection dish{{at(lipRadius, dishHeight, {0, 1}), at(def.hubRadius, dishHeight, {0, 1})}};
  RevolveSection hub{{at(def.hubRadius, dishHeight, {1, 0}), at(def.hubRadius, hubTop, {1, 0})}};
  RevolveSection cap{{at(def.hubRadius, hubTop, {0, 1}), at(0, hubTop, {0, 1})}};
  assignProfileV({&plate, &barrel, &lip, &wall, &dish, &hub, &cap});
  MeshBuilder builder;
  builder.setColor(def.rimColor);
  for (auto* section : {&plate, &barrel, &lip, &wall, &dish, &hub, &cap}) {
    meshdetail::revolve(builder, *section, stepsAround(def));
  }
  return builder.finish();
}

MeshData buildRim(const WheelDef& def) {
  const float half = def.width * 0.5f;
  const float dishHeight = half * 0.35f;
  const float lipHeight = half * 0.85f;
  const float lipRadius = def.rimRadius * 0.82f;
  MeshData rim = buildRimBody(def, dishHeight, lipHeight, lipRadius);
  // Spokes stand on the dish from inside the hub to inside the lip wall.
  const float spokeStart = def.hubRadius * 0.8f;
  const float spokeEnd = lipRadius * 1.01f;
  // The box is centred on the dish height, so half of it is sunk. At width 0.3 the dish is at
  // 0.0525 and the lip at 0.1275; the spoke is 0.045 high and its top reaches 0.075, below the
  // lip.
  const float spokeHeight = (lipHeight - dishHeight) * 0.6f;
  BoxDef spokeBox{{spokeEnd - spokeStart, spokeHeight, def.rimRadius * 0.14f}};
  MeshData spoke = buildBox(spokeBox);
  spoke.colors.assign(spoke.positions.size(), def.rimColor);
  // With no spokes the loop never runs, so the division by their number is never reached.
  for (int s = 0; s < def.spokes; ++s) {
    const float angle =
        glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(def.spokes);
    const glm::vec3 outward(std::cos(angle), 0.0f, std::sin(angle));
    glm::mat4 place(1.0f);
    // The columns turn the box's length (x) outward and leave its height (y) alone; the cross
    // product completes a rotation without mirroring. At angle 0 all three axes stay where they
    // are.
    place[0] = glm::vec4(outward, 0.0f);
    place[2] = glm::vec4(glm::cross(outward, glm::vec3(0, 1, 0)), 0.0f);
    place[3] = glm::vec4(outward * (spokeStart + spokeEnd) * 0.5f + glm::vec3(0, dishHeight, 0), 1);
    appendMesh(rim, spoke, place);
  }
  return rim;
}

}  // namespace

WheelParts buildWheelParts(const WheelDef& def) {
  validate(def);
  WheelParts parts{buildTyre(def), buildRim(def)};
  // Height along y becomes x, so the hub side, built toward +y, ends up facing +x.
  meshdetail::alignToAxis(parts.tyre, Axis::X);
  meshdetail::alignToAxis(parts.rim, Axis::X);
  return parts;
}

MeshData buildWheel(const WheelDef& def) {
  WheelParts parts = buildWheelParts(def);
  appendMesh(parts.tyre, parts.rim);
  // A member of a local is not moved implicitly on return, so without std::move the whole mesh
  // would be copied.
  return std::move(parts.tyre);
}

}  // namespace lh
