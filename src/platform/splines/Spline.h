#pragma once
// A smooth curve through control points: centripetal Catmull-Rom, which never forms cusps or
// self-loops between points however unevenly they are spaced (uniform Catmull-Rom does, and a
// road with a loop in it is undrivable). Every public position along the curve is a relative
// position 0..1 measured by arc length, so "halfway" is half the road, not half the points.
//
// The math is independent of any scene object: a component hands in its control points in
// whatever space it works in (a route piece uses its own local space) and reads results in that
// same space. Spaces follow the game's convention: left-handed, y up, z forward, x right.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace lh {

struct SplinePoint {
  glm::vec3 position{0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};  // preferred up at this point; made perpendicular to the curve
  float roll = 0.0f;  // degrees about the curve's direction (the z angle), on top of up
};

// One place on the curve. `tangent` and `up` are unit vectors and perpendicular to each other.
struct SplineSample {
  float relative = 0.0f;  // 0..1 by arc length
  float distance = 0.0f;  // arc length from the start, in the control points' units
  glm::vec3 position{0.0f};
  glm::vec3 tangent{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
};

struct SplineNearest {
  float relative = 0.0f;  // 0..1 by arc length of the nearest curve point
  glm::vec3 position{0.0f};
  float separation = 0.0f;  // straight-line distance from the query point to `position`
};

class Spline {
 public:
  Spline() = default;
  // A closed spline also runs from the last point back to the first.
  explicit Spline(std::vector<SplinePoint> points, bool closed = false);
  static Spline throughPositions(const std::vector<glm::vec3>& positions, bool closed = false);

  // Replaces the control points and rebuilds the arc-length table.
  void setPoints(std::vector<SplinePoint> points, bool closed = false);
  const std::vector<SplinePoint>& points() const { return points_; }
  bool closed() const { return closed_; }

  // The same curve run the other way: relative position u here is 1 - u there.
  Spline reversed() const;

  // Total arc length; 0 with fewer than two distinct points.
  float length() const { return length_; }

  // Relative positions outside 0..1 are clamped (wrapped for a closed spline).
  glm::vec3 positionAt(float relative) const;
  glm::vec3 tangentAt(float relative) const;
  glm::vec3 upAt(float relative) const;
  // Rotation whose forward (z) is the tangent and whose up (y) is the curve's up at that place.
  glm::quat rotationAt(float relative) const;
  SplineSample sampleAt(float relative) const;

  // Relative position of the place `distance` along the curve from its start (clamped).
  float relativeAtDistance(float distance) const;
  // Relative position of control point `index` (the curve passes through every control point).
  float controlPointRelative(std::size_t index) const;
  // The curve's orientation where it passes control point `index`.
  glm::quat rotationAtControlPoint(std::size_t index) const;

  // The curve point nearest to `point`: a coarse scan of the whole curve finds every candidate
  // valley, then each is refined, so a curve that bends back near the point is not fooled by
  // the first close approach it meets.
  SplineNearest nearest(const glm::vec3& point) const;
  float nearestRelative(const glm::vec3& point) const { return nearest(point).relative; }

  // Places at 0, spacing, 2 * spacing, ... up to the end (the end itself only when it falls on a
  // step). For arrows and props along a route. A spacing not above 0 gives no samples.
  std::vector<SplineSample> samplesEvery(float spacing) const;
  // `intervals` + 1 places evenly spaced from start to end, both included. For mesh extrusion.
  std::vector<SplineSample> divide(int intervals) const;
  // Like divide, with the fewest intervals that keep every step at most `maxSpacing` long.
  std::vector<SplineSample> divideBySpacing(float maxSpacing) const;

 private:
  struct Segment {  // p(t) = a + b t + c t^2 + d t^3, t in 0..1
    glm::vec3 a, b, c, d;
  };
  struct TableNode {
    float parameter;  // segment index + t
    float distance;   // arc length from the start
    glm::vec3 position;
  };

  void build();
  std::size_t segmentCount() const { return segments_.size(); }
  glm::vec3 evaluate(float parameter) const;
  glm::vec3 derivative(float parameter) const;
  float speedIntegral(std::size_t segment, float t0, float t1) const;
  float distanceAtParameter(float parameter) const;
  float parameterAtDistance(float distance) const;
  float parameterAt(float relative) const;
  float wrapOrClamp(float relative) const;
  glm::vec3 directionAtParameter(float parameter) const;
  glm::vec3 upAtParameter(float parameter, const glm::vec3& tangent) const;
  float refineNearest(const glm::vec3& point, float low, float high) const;

  std::vector<SplinePoint> points_;
  bool closed_ = false;
  std::vector<Segment> segments_;
  std::vector<TableNode> table_;
  float length_ = 0.0f;
};

}  // namespace lh
