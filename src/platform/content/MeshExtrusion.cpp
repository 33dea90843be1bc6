// Profiles swept along a polyline: road strips, kerbs, guard rails.
#include "platform/content/MeshInternal.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace lh {
namespace {

constexpr float kMaxMitre = 4.0f;  // a hairpin would otherwise throw the edges kilometres out

// Where the profile sits at one path point.
struct Frame {
  glm::vec3 origin;
  // At an inner point this is the direction halfway between the two segments that meet there.
  glm::vec3 forward;
  glm::vec3 right;
  glm::vec3 up;
  glm::vec3 bend;      // unit direction the path turns toward, or zero on a straight
  float mitre = 1.0f;  // stretch along `bend` that keeps offsets true on both segments
  float distance = 0.0f;
};

std::string indexed(const char* name, std::size_t i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}

// Shoelace sum, negative for a clockwise outline with y up: (0,0), (0,1), (1,1), (1,0) gives -1.
float signedArea(const std::vector<glm::vec2>& outline) {
  float area = 0.0f;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2& a = outline[i];
    const glm::vec2& b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Takes the cross product of each pair of neighbouring edges, wrapping at the end. It assumes a
// clockwise outline, so validate tests the winding first. The small tolerance lets points on a
// straight edge pass.
bool isConvex(const std::vector<glm::vec2>& outline) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[(i + 1) % outline.size()] - outline[i];
    const glm::vec2 b = outline[(i + 2) % outline.size()] - outline[(i + 1) % outline.size()];
    if (a.x * b.y - a.y * b.x > 1e-7f) return false;  // a left turn in a clockwise outline
  }
  return true;
}

// Runs before any geometry is made, because the later steps normalize the differences between
// neighbouring points and index the lists without checks.
void validate(const ExtrusionDef& def) {
  const std::size_t minimum = def.closed ? 3 : 2;
  if (def.profile.size() < minimum) {
    meshdetail::fail("extrusion", "profile",
                     "needs at least " + std::to_string(minimum) + " points, got " +
                         std::to_string(def.profile.size()));
  }
  // A closed profile needs one value more, since its first point is used again at the end with a
  // different u: 4 points take 5 values.
  const std::size_t uCount = def.profile.size() + (def.closed ? 1 : 0);
  if (!def.profileU.empty() && def.profileU.size() != uCount) {
    meshdetail::fail("extrusion", "profileU",
                     "needs one value per profile point (" + std::to_string(uCount) + "), got " +
                         std::to_string(def.profileU.size()));
  }
  // Covers each segment once. For a closed profile of 4 points the last step, i = 3, compares
  // point 3 with point 0, which is the closing edge.
  for (std::size_t i = 0; i + 1 < uCount; ++i) {
    const auto& a = def.profile[i];
    const auto& b = def.profile[(i + 1) % def.profile.size()];
    if (glm::distance(a, b) <= 1e-6f)
      meshdetail::fail("extrusion", indexed("profile", i + 1).c_str(),
                       "repeats the point before it");
  }
  if (def.closed && signedArea(def.profile) >= 0.0f) {
    meshdetail::fail("extrusion", "profile",
                     "must run clockwise when closed (x right, y up), or its faces point inward");
  }
  // The caps are triangle fans from the first profile point, which fill an outline correctly only
  // if it is closed and convex.
  if (def.caps && (!def.closed || !isConvex(def.profile))) {
    meshdetail::fail("extrusion", "caps", "needs a closed, convex profile");
  }
  if (def.path.size() < 2) {
    meshdetail::fail("extrusion", "path",
                     "needs at least 2 points, got " + std::to_string(def.path.size()));
  }
  for (std::size_t i = 1; i < def.path.size(); ++i) {
    if (glm::distance(def.path[i - 1].position, def.path[i].position) <= 1e-6f) {
      meshdetail::fail("extrusion", indexed("path", i).c_str(), "repeats the point before it");
    }
  }
}

Frame frameAt(const ExtrusionDef& def, std::size_t i) {
  const auto& path = def.path;
  const std::size_t last = path.size() - 1;
  // The clamped indices make both directions equal at the ends: point 0 uses the first segment
  // twice and the last point the last segment twice. The ends therefore have no bend and their
  // profile stands square to the path.
  const glm::vec3 before = glm::normalize(path[std::max<std::size_t>(i, 1)].position -
                                          path[std::max<std::size_t>(i, 1) - 1].position);
  const glm::vec3 after = glm::normalize(path[std::min(i + 1, last)].position -
                                         path[std::min(i + 1, last) - 1].position);
  Frame frame{path[i].position, glm::normalize(before + after)};
  // Opposite directions add up to zero, and normalizing zero gives values that are not finite.
  if (!std::isfinite(frame.forward.x))
    meshdetail::fail("extrusion", indexed("path", i).c_str(), "turns fully back on itself");
  const glm::vec3 side =
      glm::cross(path[i].up, frame.forward);  // right = up x forward, left-handed
  if (glm::length(side) <= 1e-6f)
    meshdetail::fail("extrusion", indexed("path", i).c_str(), "has an up vector along the path");
  frame.right = glm::normalize(side);
  // The given up vector only has to point away from the path. It is derived again here so that
  // forward, right and up are unit vectors at right angles.
  frame.up = glm::cross(frame.forward, frame.right);
  const glm::vec3 turn = after - before;
  if (glm::length(turn) > 1e-6f) {
    frame.bend = glm::normalize(turn - frame.forward * glm::dot(turn, frame.forward));
    // The angle between forward and after is half the turn. A right-angle turn gives 1 / cos 45 =
    // 1.414, and the cap takes over at turns beyond about 151 degrees.
    frame.mitre = std::min(1.0f / glm::dot(frame.forward, after), kMaxMitre);
  }
  return frame;
}

// distance is the length of the path up to each point, later used as v: segments of 3 and 4 give
// 0, 3 and 7.
std::vector<Frame> pathFrames(const ExtrusionDef& def) {
  std::vector<Frame> frames;
  float distance = 0.0f;
  for (std::size_t i = 0; i < def.path.size(); ++i) {
    if (i > 0) distance += glm::distance(def.path[i - 1].position, def.path[i].position);
    frames.push_back(frameAt(def, i));
    frames.back().distance = distance;
  }
  return frames;
}

// Only the part of the offset along bend is stretched. With a mitre of 1.414, an offset of 1 along
// bend becomes 1.414 while the part across it is unchanged; a mitre of 1 adds nothing.
glm::vec3 place(const Frame& frame, const glm::vec2& point) {
  const glm::vec3 offset = frame.right * point.x + frame.up * point.y;
  return frame.origin + offset + frame.bend * glm::dot(offset, frame.bend) * (frame.mitre - 1.0f);
}

// A column of the swept grid: a profile point with the normal it carries on one side of it.
struct Column {
  std::size_t point;
  glm::vec2 normal;
  float u;
};

glm::vec2 segmentNormal(const ExtrusionDef& def, std::size_t i) {
  const glm::vec2 d = glm::normalize(def.profile[(i + 1) % def.profile.size()] - def.profile[i]);
  // A clockwise outline runs up its left side with d = (0, 1), which gives (-1, 0), pointing
  // outward.
  return {-d.y, d.x};  // the left of the direction is the front
}

// Without given values, u is the running length along the profile. A closed unit square gets 0, 1,
// 2, 3, 4, the last for the return to its first point.
std::vector<float> profileU(const ExtrusionDef& def) {
  if (!def.profileU.empty()) return def.profileU;
  std::vector<float> u{0.0f};
  const std::size_t count = def.profile.size() + (def.closed ? 1 : 0);
  for (std::size_t i = 1; i < count; ++i) {
    u.push_back(u.back() + glm::distance(def.profile[i - 1], def.profile[i % def.profile.size()]));
  }
  return u;
}

// Strips of columns: hard edges give each profile segment its own strip of two columns.
std::vector<std::vector<Column>> profileStrips(const ExtrusionDef& def) {
  const std::vector<float> u = profileU(def);
  const std::size_t segments = u.size() - 1;
  std::vector<std::vector<Column>> strips;
  if (!def.smooth) {
    for (std::size_t s = 0; s < segments; ++s) {
      const glm::vec2 n = segmentNormal(def, s);
      // Both columns carry the same normal, and the next strip repeats the shared point with its
      // own, which makes the hard edge.
      strips.push_back({{s, n, u[s]}, {(s + 1) % def.profile.size(), n, u[s + 1]}});
    }
    return strips;
  }
  strips.emplace_back();
  // One strip for the whole profile. A closed profile gets its first point twice, with equal
  // normals but different u, so the texture has a seam and the shading has none.
  for (std::size_t i = 0; i <= segments; ++i) {
    const bool hasBefore = i > 0 || def.closed;
    const bool hasAfter = i < segments || def.closed;
    glm::vec2 n(0.0f);
    // Wraps around for closed profiles: the first column takes the last segment as the one before
    // it. Ends of an open profile use their single neighbour.
    if (hasBefore) n += segmentNormal(def, (i + segments - 1) % segments);
    if (hasAfter) n += segmentNormal(def, i % segments);
    strips.back().push_back({i % def.profile.size(), glm::normalize(n), u[i]});
  }
  return strips;
}

// Adds its own vertices instead of sharing those of the sides, so the cap keeps a flat normal and
// a hard rim. Four profile points give two triangles.
void addCap(MeshBuilder& builder, const ExtrusionDef& def, const Frame& frame, bool atEnd) {
  const glm::vec3 normal = atEnd ? frame.forward : -frame.forward;
  const float side = atEnd ? -1.0f : 1.0f;  // seen from ahead, the profile's x runs to the left
  const std::uint32_t first = builder.vertexCount();
  for (const auto& point : def.profile)
    builder.vertex(place(frame, point), normal, {side * point.x, point.y});
  for (std::uint32_t k = 1; k + 1 < def.profile.size(); ++k) {
    // The clockwise outline faces backward as seen down the path.
    if (atEnd)
      builder.triangle(first, first + k + 1, first + k);
    else
      builder.triangle(first, first + k, first + k + 1);
  }
}

}  // namespace

MeshData buildExtrusion(const ExtrusionDef& def) {
  validate(def);
  const std::vector<Frame> frames = pathFrames(def);
  MeshBuilder builder;
  for (const auto& strip : profileStrips(def)) {
    const std::uint32_t first = builder.vertexCount();
    // Vertices go in one row per frame, and grid is then given the cell counts, one less than the
    // vertices each way: 3 columns and 5 frames make 15 vertices and 2 by 4 cells. The loop order
    // must match this layout.
    for (const Frame& frame : frames) {
      for (const Column& column : strip) {
        const glm::vec3 normal =
            glm::normalize(frame.right * column.normal.x + frame.up * column.normal.y);
        builder.vertex(place(frame, def.profile[column.point]), normal, {column.u, frame.distance});
      }
    }
    builder.grid(first, static_cast<int>(strip.size()) - 1, static_cast<int>(frames.size()) - 1);
  }
  if (def.caps) {
    addCap(builder, def, frames.front(), false);
    addCap(builder, def, frames.back(), true);
  }
  return builder.finish();
}

}  // namespace lh
