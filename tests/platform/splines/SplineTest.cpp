#include "platform/splines/Spline.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace lh {
namespace {

constexpr float kPi = 3.14159265358979f;

Spline circle(float radius, int points) {
  std::vector<glm::vec3> positions;
  for (int i = 0; i < points; ++i) {
    const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(points);
    positions.emplace_back(radius * std::sin(angle), 0.0f, radius * std::cos(angle));
  }
  return Spline::throughPositions(positions, true);
}

// A hairpin: out along z = 0, round a bend, back along z = 60.
Spline hairpin() {
  return Spline::throughPositions(
      {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {230, 0, 30}, {200, 0, 60}, {100, 0, 60}, {0, 0, 60}});
}

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SplineLength, StraightLineThroughUnevenPointsIsExactAndEvenlyParameterised) {
  // Points bunched at the start: a parameter-based position would run slow there.
  const Spline line = Spline::throughPositions({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {100, 0, 0}});
  EXPECT_NEAR(line.length(), 100.0f, 1e-3f);
  for (float u : {0.0f, 0.01f, 0.25f, 0.5f, 0.9f, 1.0f}) {
    expectNear(line.positionAt(u), {100.0f * u, 0, 0}, 1e-2f);
  }
  expectNear(line.tangentAt(0.5f), {1, 0, 0}, 1e-4f);
}

TEST(SplineLength, ClosedCircleMatchesItsCircumference) {
  for (int points : {8, 16, 64}) {
    const Spline ring = circle(100.0f, points);
    // A cubic through eight points bulges a little; more points close in on 2 pi r.
    const float tolerance = points == 8 ? 0.01f : 0.002f;
    EXPECT_NEAR(ring.length() / (2.0f * kPi * 100.0f), 1.0f, tolerance) << points << " points";
    for (const SplineSample& sample : ring.divide(50)) {
      EXPECT_NEAR(glm::length(sample.position), 100.0f, points == 8 ? 2.0f : 0.3f);
    }
  }
}

TEST(SplineLength, DegenerateInputsGiveZeroLengthWithoutNaN) {
  const Spline empty;
  EXPECT_EQ(empty.length(), 0.0f);
  EXPECT_EQ(empty.nearestRelative({5, 5, 5}), 0.0f);
  EXPECT_TRUE(empty.divide(4).empty());

  const Spline single = Spline::throughPositions({{3, 4, 5}});
  EXPECT_EQ(single.length(), 0.0f);
  expectNear(single.positionAt(0.7f), {3, 4, 5}, 0.0f);

  // Repeated points (an author double-clicked) must not break the curve around them.
  const Spline repeated =
      Spline::throughPositions({{0, 0, 0}, {50, 0, 0}, {50, 0, 0}, {100, 0, 0}});
  EXPECT_NEAR(repeated.length(), 100.0f, 1e-2f);
  for (const SplineSample& sample : repeated.divide(20)) {
    EXPECT_TRUE(std::isfinite(sample.position.x) && std::isfinite(sample.tangent.x));
    EXPECT_NEAR(glm::length(sample.tangent), 1.0f, 1e-4f);
  }
}

struct NearestCase {
  const char* name;
  glm::vec3 point;
  float expected;
};

TEST(SplineNearestPoint, FindsTheRelativePositionOnAStraightPiece) {
  const Spline line = Spline::throughPositions({{0, 0, 0}, {40, 0, 0}, {100, 0, 0}});
  const NearestCase cases[] = {
      {"at the start", {0, 0, 0}, 0.0f},       {"at the end", {100, 0, 0}, 1.0f},
      {"in the middle", {50, 0, 0}, 0.5f},     {"off to the side", {30, 7, -12}, 0.3f},
      {"before the start", {-40, 0, 3}, 0.0f}, {"past the end", {180, 0, -2}, 1.0f},
  };
  for (const NearestCase& c : cases) {
    EXPECT_NEAR(line.nearestRelative(c.point), c.expected, 1e-4f) << c.name;
  }
}

TEST(SplineNearestPoint, AReversedPieceReadsOneMinusTheForwardPosition) {
  const Spline forward = hairpin();
  const Spline backward = forward.reversed();
  EXPECT_NEAR(backward.length(), forward.length(), 1e-2f);
  for (const glm::vec3& point :
       {glm::vec3(20, 0, -5), glm::vec3(150, 0, 70), glm::vec3(240, 0, 25), glm::vec3(0, 0, 60)}) {
    EXPECT_NEAR(backward.nearestRelative(point), 1.0f - forward.nearestRelative(point), 1e-4f);
  }
}

TEST(SplineNearestPoint, IsNotFooledByTheFirstCloseApproachOfAHairpin) {
  const Spline road = hairpin();
  // Just beside the return leg, and 31 units from the outgoing leg: the answer is on the way back.
  const SplineNearest nearest = road.nearest({100, 0, 61});
  EXPECT_NEAR(nearest.position.z, 60.0f, 0.05f);
  EXPECT_NEAR(nearest.position.x, 100.0f, 0.05f);
  EXPECT_NEAR(nearest.separation, 1.0f, 0.05f);
  EXPECT_GT(nearest.relative, 0.5f);
  // The point found really is the curve's point at that relative position.
  expectNear(road.positionAt(nearest.relative), nearest.position, 0.02f);
}

TEST(SplineNearestPoint, MatchesABruteForceSearchAlongACurve) {
  const Spline curve = Spline::throughPositions(
      {{0, 0, 0}, {30, 2, 40}, {-10, 0, 90}, {60, -3, 120}, {90, 0, 60}, {140, 5, 80}});
  const glm::vec3 queries[] = {{10, 0, 20}, {40, 10, 100}, {100, 0, 100}, {-50, 0, 50}};
  for (const glm::vec3& query : queries) {
    float bestU = 0.0f, bestDistance = INFINITY;
    for (int i = 0; i <= 20000; ++i) {
      const float u = static_cast<float>(i) / 20000.0f;
      const float distance = glm::length(curve.positionAt(u) - query);
      if (distance < bestDistance) bestDistance = distance, bestU = u;
    }
    const SplineNearest nearest = curve.nearest(query);
    EXPECT_NEAR(nearest.separation, bestDistance, 1e-3f);
    EXPECT_NEAR(nearest.relative, bestU, 2e-4f);
  }
}

TEST(SplineSpacing, SamplesEveryStepAreEvenlySpacedAlongACurve) {
  const Spline ring = circle(50.0f, 12);
  const float spacing = 5.0f;
  const std::vector<SplineSample> samples = ring.samplesEvery(spacing);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::floor(ring.length() / spacing)) + 1);
  // On a circle, equal arcs make equal chords: chord = 2 r sin(arc / 2r).
  const float chord = 2.0f * 50.0f * std::sin(spacing / (2.0f * 50.0f));
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_NEAR(samples[i].distance - samples[i - 1].distance, spacing, 1e-3f);
    EXPECT_NEAR(glm::length(samples[i].position - samples[i - 1].position), chord, 0.01f);
  }
  EXPECT_TRUE(ring.samplesEvery(0.0f).empty());
  EXPECT_TRUE(ring.samplesEvery(-1.0f).empty());
}

TEST(SplineSpacing, DivideIncludesBothEndsAndKeepsStepsUnderTheLimit) {
  const Spline road = hairpin();
  const std::vector<SplineSample> samples = road.divideBySpacing(7.0f);
  ASSERT_GE(samples.size(), 2u);
  expectNear(samples.front().position, {0, 0, 0}, 1e-3f);
  expectNear(samples.back().position, {0, 0, 60}, 1e-3f);
  const float step = road.length() / static_cast<float>(samples.size() - 1);
  EXPECT_LE(step, 7.0f);
  EXPECT_GT(step, 7.0f * (samples.size() - 2) / (samples.size() - 1));  // no more steps than needed
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_NEAR(samples[i].distance - samples[i - 1].distance, step, 1e-2f);
  }
}

TEST(SplineOrientation, PassesEveryControlPointAndFacesAlongTheCurve) {
  const Spline road = hairpin();
  for (std::size_t i = 0; i < road.points().size(); ++i) {
    expectNear(road.positionAt(road.controlPointRelative(i)), road.points()[i].position, 1e-2f);
  }
  // At the tip of the bend (control point 3) the road heads in +z; up stays world up.
  const glm::quat rotation = road.rotationAtControlPoint(3);
  expectNear(rotation * glm::vec3(0, 0, 1), {0, 0, 1}, 1e-3f);
  expectNear(rotation * glm::vec3(0, 1, 0), {0, 1, 0}, 1e-3f);
  // Right (x) is on the outside of this left-hand bend.
  expectNear(rotation * glm::vec3(1, 0, 0), {1, 0, 0}, 1e-3f);
}

TEST(SplineOrientation, RollAndUpFollowTheControlPoints) {
  std::vector<SplinePoint> points = {{{0, 0, 0}}, {{0, 0, 100}}};
  points[0].roll = 0.0f;
  points[1].roll = 90.0f;
  const Spline banked(points);
  expectNear(banked.upAt(0.0f), {0, 1, 0}, 1e-4f);
  // Halfway the roll is 45 degrees about +z: q = angleAxis(z, forward) turns up towards -x.
  const float half = std::sqrt(0.5f);
  expectNear(banked.upAt(0.5f), {-half, half, 0}, 1e-3f);
  // Reversing keeps the physical up at each place.
  expectNear(banked.reversed().upAt(0.5f), banked.upAt(0.5f), 1e-3f);

  // A vertical stretch has no world up to lean on; up must still be a unit perpendicular.
  const Spline shaft = Spline::throughPositions({{0, 0, 0}, {0, 50, 0}});
  const glm::vec3 up = shaft.upAt(0.5f);
  EXPECT_NEAR(glm::length(up), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(up, shaft.tangentAt(0.5f)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace lh
