/*
 * Turns a profile of radius and height points into rings of vertices around the y axis and joins
 * each ring to the one before it. revolve drives the work: addRing returns the index of a ring's
 * first vertex, and connectRings needs that index and both rings' axis flags to choose between
 * fans and quads. Each section gets rings of its own, so two sections meeting at an edge share no
 * vertices and keep separate normals there. The argument checks throw std::invalid_argument, and
 * alignToAxis turns a mesh that is already finished.
 */
#include "platform/content/MeshInternal.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace lh::meshdetail {
namespace {

template <typename T>
[[noreturn]] void failWithValue(const char* shape, const char* field, const char* rule, T value) {
  std::ostringstream expected;
  expected << rule << ", got " << value;
  fail(shape, field, expected.str());
}

struct RingAngle {
  float cosine;
  float sine;
};

// Step `segments` uses the angle of step 0, so a closed ring repeats its first vertex exactly.
RingAngle ringAngle(float step, int segments) {
  // With 16 segments, step 16 wraps to 0 and gives a sine of exactly 0; the sine of a rounded two
  // pi would be slightly off and leave a hairline gap.
  const float turn = std::fmod(step, static_cast<float>(segments)) / static_cast<float>(segments);
  const float angle = turn * glm::two_pi<float>();
  return {std::cos(angle), std::sin(angle)};
}

glm::vec2 capUv(const glm::vec3& position, const ProfilePoint& point, float planarRadius) {
  // Seen from below the x axis runs to the left, so a downward cap mirrors u.
  const float side = point.normal.y < 0.0f ? -1.0f : 1.0f;
  // With planarRadius 0.5, x = 0.25 gives u = 0.75 on an upward cap and 0.25 on a downward one.
  return {0.5f + 0.5f * side * position.x / planarRadius, 0.5f + 0.5f * position.z / planarRadius};
}

std::uint32_t addRing(MeshBuilder& builder, const RevolveSection& section,
                      const ProfilePoint& point, int segments,
                      const std::vector<float>& grooveDepth, bool onAxis) {
  const std::uint32_t first = builder.vertexCount();
  // A ring off the axis has one extra vertex at the seam: same position as the first, but u = 1
  // instead of 0.
  const int count = onAxis ? segments : segments + 1;
  for (int j = 0; j < count; ++j) {
    // An axis point gets one vertex per step, with the normal of the middle of its fan triangle.
    const float step = onAxis ? static_cast<float>(j) + 0.5f : static_cast<float>(j);
    const RingAngle angle = ringAngle(step, segments);
    // The modulo lets the seam vertex read entry 0, so the ring still closes. A non-empty
    // grooveDepth needs at least `segments` entries.
    const float depth = grooveDepth.empty() ? 0.0f : grooveDepth[j % segments] * point.groove;
    const float radius = point.point.x - depth;
    const glm::vec3 position(radius * angle.cosine, point.point.y, radius * angle.sine);
    const glm::vec3 normal = glm::normalize(
        glm::vec3(point.normal.x * angle.cosine, point.normal.y, point.normal.x * angle.sine));
    const glm::vec2 uv = section.uv == RevolveUv::Planar
                             ? capUv(position, point, section.planarRadius)
                             : glm::vec2(step / static_cast<float>(segments), point.v);
    builder.vertex(position, normal, uv);
  }
  return first;
}

void connectRings(MeshBuilder& builder, std::uint32_t lower, bool lowerOnAxis, std::uint32_t upper,
                  bool upperOnAxis, int segments) {
  for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
    if (lowerOnAxis && upperOnAxis) return;
    if (lowerOnAxis) {
      // The axis ring has only `segments` vertices, so it is indexed with j alone; j + 1 is valid
      // only on the other ring. Both fan cases list their corners in the same turning sense.
      builder.triangle(lower + j, upper + j, upper + j + 1);
    } else if (upperOnAxis) {
      builder.triangle(lower + j, upper + j, lower + j + 1);
    } else {
      builder.quad(lower + j, lower + j + 1, upper + j + 1, upper + j);
    }
  }
}

}  // namespace

void fail(const char* shape, const char* field, const std::string& expected) {
  throw std::invalid_argument(std::string(shape) + ": \"" + field + "\" " + expected);
}

void requirePositive(const char* shape, const char* field, float value) {
  // The negated comparison also rejects NaN, which compares false with everything; isfinite then
  // rejects infinity.
  if (!(value > 0.0f) || !std::isfinite(value)) {
    failWithValue(shape, field, "must be a number above 0", value);
  }
}

void requireNonNegative(const char* shape, const char* field, float value) {
  if (!(value >= 0.0f) || !std::isfinite(value)) {
    failWithValue(shape, field, "must be a number of at least 0", value);
  }
}

void requireCount(const char* shape, const char* field, int value, int minimum, int maximum) {
  if (value < minimum) {
    failWithValue(shape, field, ("must be at least " + std::to_string(minimum)).c_str(), value);
  }
  if (value > maximum) {
    failWithValue(shape, field, ("must be at most " + std::to_string(maximum)).c_str(), value);
  }
}

void revolve(MeshBuilder& builder, const RevolveSection& section, int segments,
             const std::vector<float>& grooveDepth) {
  std::uint32_t previous = 0;
  bool previousOnAxis = false;
  for (std::size_t k = 0; k < section.points.size(); ++k) {
    const ProfilePoint& point = section.points[k];
    // Only an exact 0 counts as on the axis. A tiny radius would give a full ring of
    // near-degenerate quads, so callers must write 0 itself.
    const bool onAxis = point.point.x == 0.0f;
    const std::uint32_t ring = addRing(builder, section, point, segments, grooveDepth, onAxis);
    if (k > 0) connectRings(builder, previous, previousOnAxis, ring, onAxis, segments);
    previous = ring;
    previousOnAxis = onAxis;
  }
}

void alignToAxis(MeshData& mesh, Axis axis) {
  if (axis == Axis::Y) return;
  // Columns of rotations taking +y to +x or to +z.
  const glm::mat3 toX(glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1));
  const glm::mat3 toZ(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, -1, 0));
  const glm::mat3& rotation = axis == Axis::X ? toX : toZ;
  // Both matrices are pure rotations, so normals can use the same matrix as positions, and the
  // triangles keep their winding.
  for (auto& p : mesh.positions) p = rotation * p;
  for (auto& n : mesh.normals) n = rotation * n;
}

}  // namespace lh::meshdetail
