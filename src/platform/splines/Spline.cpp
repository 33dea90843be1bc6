#include "platform/splines/Spline.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace lh {
namespace {

// Below this a knot interval counts as zero: the two points coincide.
constexpr float kMinimumKnot = 1e-4f;
// The arc-length table aims at this many nodes over the whole curve, and never fewer than the
// minimum per segment, so short segments between long ones still resolve their bends.
constexpr float kTargetNodes = 512.0f;
constexpr int kMinimumStepsPerSegment = 16;
constexpr int kMaximumStepsPerSegment = 256;
// Candidate valleys refined by `nearest`; more only matter for curves that coil many times.
constexpr std::size_t kNearestCandidates = 4;
constexpr int kGoldenSectionSteps = 40;

// 5-point Gauss-Legendre on [-1, 1]: exact for polynomials up to degree 9, and the speed of a
// cubic is smooth enough that one such rule per table step is accurate to far below a millimetre.
constexpr std::array<float, 5> kGaussNodes = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f,
                                              0.9061798459f};
constexpr std::array<float, 5> kGaussWeights = {0.5688888889f, 0.4786286705f, 0.4786286705f,
                                                0.2369268851f, 0.2369268851f};

float knot(const glm::vec3& from, const glm::vec3& to) {
  return std::max(std::sqrt(glm::length(to - from)), kMinimumKnot);
}

glm::vec3 perpendicularTo(const glm::vec3& direction, const glm::vec3& wanted) {
  glm::vec3 result = wanted - direction * glm::dot(wanted, direction);
  if (glm::length(result) > 1e-4f) return glm::normalize(result);
  // The wanted up runs along the curve (a vertical road): any perpendicular is as good as another,
  // but pick one that does not depend on rounding.
  const glm::vec3 fallback =
      std::abs(direction.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  result = fallback - direction * glm::dot(fallback, direction);
  return glm::normalize(result);
}

}  // namespace

Spline::Spline(std::vector<SplinePoint> points, bool closed) {
  setPoints(std::move(points), closed);
}

Spline Spline::throughPositions(const std::vector<glm::vec3>& positions, bool closed) {
  std::vector<SplinePoint> points;
  points.reserve(positions.size());
  for (const glm::vec3& position : positions) points.push_back(SplinePoint{position});
  return Spline(std::move(points), closed);
}

void Spline::setPoints(std::vector<SplinePoint> points, bool closed) {
  points_ = std::move(points);
  // Two points cannot enclose anything: a "closed" pair would just run there and back.
  closed_ = closed && points_.size() >= 3;
  build();
}

Spline Spline::reversed() const {
  std::vector<SplinePoint> points = points_;
  if (closed_) {
    // Keep the first point where it is so that relative position u maps to 1 - u.
    std::reverse(points.begin() + 1, points.end());
  } else {
    std::reverse(points.begin(), points.end());
  }
  // Roll is measured about the direction of travel, which now points the other way.
  for (SplinePoint& point : points) point.roll = -point.roll;
  return Spline(std::move(points), closed_);
}

void Spline::build() {
  segments_.clear();
  table_.clear();
  length_ = 0.0f;
  const std::size_t count = points_.size();
  if (count < 2) return;

  auto at = [&](long index) -> glm::vec3 {
    const long n = static_cast<long>(count);
    if (closed_) return points_[static_cast<std::size_t>(((index % n) + n) % n)].position;
    // Open ends get a mirrored phantom point, so the curve leaves its ends heading at the
    // neighbouring point: two points make an exact straight line at even speed.
    if (index < 0) return 2.0f * points_[0].position - points_[1].position;
    if (index >= n) return 2.0f * points_[count - 1].position - points_[count - 2].position;
    return points_[static_cast<std::size_t>(index)].position;
  };

  const std::size_t segmentTotal = closed_ ? count : count - 1;
  // Exact sizes: the world holds thousands of splines, and grown vectors keep up to half again.
  segments_.reserve(segmentTotal);
  float chordTotal = 0.0f;
  std::vector<float> chords(segmentTotal);
  for (std::size_t i = 0; i < segmentTotal; ++i) {
    const long index = static_cast<long>(i);
    const glm::vec3 p0 = at(index - 1), p1 = at(index), p2 = at(index + 1), p3 = at(index + 2);
    chords[i] = glm::length(p2 - p1);
    chordTotal += chords[i];
    if (chords[i] < 1e-7f) {  // coincident points: a segment that stays put
      segments_.push_back(Segment{p1, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)});
      continue;
    }
    // Centripetal knots (square root of the chord), written as a cubic Hermite segment.
    const float t01 = knot(p0, p1), t12 = knot(p1, p2), t23 = knot(p2, p3);
    const glm::vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
    const glm::vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;
    segments_.push_back(
        Segment{p1, m1, -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2, 2.0f * p1 - 2.0f * p2 + m1 + m2});
  }

  const float stepLength = chordTotal > 0.0f ? chordTotal / kTargetNodes : 1.0f;
  auto stepsOf = [&](std::size_t segment) {
    return std::clamp(static_cast<int>(std::ceil(chords[segment] / stepLength)),
                      kMinimumStepsPerSegment, kMaximumStepsPerSegment);
  };
  std::size_t nodes = 1;
  for (std::size_t i = 0; i < segmentTotal; ++i) nodes += static_cast<std::size_t>(stepsOf(i));
  table_.reserve(nodes);
  table_.push_back(TableNode{0.0f, 0.0f, segments_[0].a});
  for (std::size_t i = 0; i < segmentTotal; ++i) {
    const int steps = stepsOf(i);
    for (int step = 1; step <= steps; ++step) {
      const float t0 = static_cast<float>(step - 1) / steps, t1 = static_cast<float>(step) / steps;
      length_ += speedIntegral(i, t0, t1);
      const float parameter = static_cast<float>(i) + t1;
      table_.push_back(TableNode{parameter, length_, evaluate(parameter)});
    }
  }
}

glm::vec3 Spline::evaluate(float parameter) const {
  if (segments_.empty()) return points_.empty() ? glm::vec3(0.0f) : points_[0].position;
  const std::size_t segment =
      std::min(static_cast<std::size_t>(std::max(parameter, 0.0f)), segmentCount() - 1);
  const float t = std::clamp(parameter - static_cast<float>(segment), 0.0f, 1.0f);
  const Segment& s = segments_[segment];
  return s.a + t * (s.b + t * (s.c + t * s.d));
}

glm::vec3 Spline::derivative(float parameter) const {
  if (segments_.empty()) return glm::vec3(0.0f);
  const std::size_t segment =
      std::min(static_cast<std::size_t>(std::max(parameter, 0.0f)), segmentCount() - 1);
  const float t = std::clamp(parameter - static_cast<float>(segment), 0.0f, 1.0f);
  const Segment& s = segments_[segment];
  return s.b + t * (2.0f * s.c + t * 3.0f * s.d);
}

float Spline::speedIntegral(std::size_t segment, float t0, float t1) const {
  if (t1 <= t0) return 0.0f;
  const Segment& s = segments_[segment];
  const float half = 0.5f * (t1 - t0), middle = 0.5f * (t1 + t0);
  float sum = 0.0f;
  for (std::size_t i = 0; i < kGaussNodes.size(); ++i) {
    const float t = middle + half * kGaussNodes[i];
    sum += kGaussWeights[i] * glm::length(s.b + t * (2.0f * s.c + t * 3.0f * s.d));
  }
  return sum * half;
}

float Spline::distanceAtParameter(float parameter) const {
  if (table_.empty()) return 0.0f;
  if (parameter <= 0.0f) return 0.0f;
  if (parameter >= table_.back().parameter) return length_;
  auto after = std::upper_bound(table_.begin(), table_.end(), parameter,
                                [](float p, const TableNode& node) { return p < node.parameter; });
  const TableNode& node = *(after - 1);
  const std::size_t segment = static_cast<std::size_t>(node.parameter);
  const float base = static_cast<float>(segment);
  return node.distance + speedIntegral(segment, node.parameter - base, parameter - base);
}

float Spline::parameterAtDistance(float distance) const {
  if (table_.empty() || distance <= 0.0f) return 0.0f;
  if (distance >= length_) return table_.back().parameter;
  // The first node beyond the distance: the interval before it has a positive length.
  auto after = std::upper_bound(table_.begin(), table_.end(), distance,
                                [](float d, const TableNode& node) { return d < node.distance; });
  const TableNode& from = *(after - 1);
  const TableNode& to = *after;
  const std::size_t segment = static_cast<std::size_t>(from.parameter);
  const float base = static_cast<float>(segment);
  const float target = distance - from.distance;
  float low = from.parameter - base, high = to.parameter - base;
  float t = low + (high - low) * target / (to.distance - from.distance);
  // Safeguarded Newton: the arc length is monotonic in t, so bisection always has a bracket.
  for (int iteration = 0; iteration < 12; ++iteration) {
    const float error = speedIntegral(segment, from.parameter - base, t) - target;
    if (std::abs(error) <= 1e-6f * std::max(length_, 1.0f)) break;
    (error > 0.0f ? high : low) = t;
    const float speed = glm::length(derivative(base + t));
    const float next = speed > 1e-9f ? t - error / speed : low - 1.0f;
    t = (next > low && next < high) ? next : 0.5f * (low + high);
  }
  return base + t;
}

float Spline::wrapOrClamp(float relative) const {
  if (!std::isfinite(relative)) return 0.0f;
  if (closed_) return relative - std::floor(relative);
  return std::clamp(relative, 0.0f, 1.0f);
}

float Spline::parameterAt(float relative) const {
  const float wrapped = wrapOrClamp(relative);
  if (closed_ && relative != 0.0f && wrapped == 0.0f && relative == std::floor(relative)) {
    return table_.empty() ? 0.0f : table_.back().parameter;  // a whole lap ends at the end
  }
  return parameterAtDistance(wrapped * length_);
}

glm::vec3 Spline::directionAtParameter(float parameter) const {
  glm::vec3 direction = derivative(parameter);
  if (glm::length(direction) > 1e-6f) return glm::normalize(direction);
  // A standing segment (repeated point) or a tangent that vanishes: look at the neighbourhood.
  const float span = segments_.empty() ? 0.0f : static_cast<float>(segmentCount());
  const glm::vec3 chord =
      evaluate(std::min(parameter + 1e-3f, span)) - evaluate(std::max(parameter - 1e-3f, 0.0f));
  if (glm::length(chord) > 1e-7f) return glm::normalize(chord);
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const glm::vec3 overall = points_[i].position - points_[0].position;
    if (glm::length(overall) > 1e-7f) return glm::normalize(overall);
  }
  return glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Spline::upAtParameter(float parameter, const glm::vec3& tangent) const {
  if (points_.empty()) return glm::vec3(0.0f, 1.0f, 0.0f);
  const std::size_t count = points_.size();
  const std::size_t segment =
      segments_.empty()
          ? 0
          : std::min(static_cast<std::size_t>(std::max(parameter, 0.0f)), segmentCount() - 1);
  const float t =
      segments_.empty() ? 0.0f : std::clamp(parameter - static_cast<float>(segment), 0.0f, 1.0f);
  const SplinePoint& from = points_[segment];
  const SplinePoint& to = points_[(segment + 1) % count];
  glm::vec3 up = glm::mix(from.up, to.up, t);
  if (glm::length(up) < 1e-4f) up = from.up;
  const float roll = glm::mix(from.roll, to.roll, t);
  const glm::vec3 straightUp = perpendicularTo(tangent, up);
  return glm::angleAxis(glm::radians(roll), tangent) * straightUp;
}

glm::vec3 Spline::positionAt(float relative) const { return evaluate(parameterAt(relative)); }

glm::vec3 Spline::tangentAt(float relative) const {
  return directionAtParameter(parameterAt(relative));
}

glm::vec3 Spline::upAt(float relative) const {
  const float parameter = parameterAt(relative);
  return upAtParameter(parameter, directionAtParameter(parameter));
}

glm::quat Spline::rotationAt(float relative) const {
  const SplineSample sample = sampleAt(relative);
  // Columns (right, up, forward) with right = up x forward: a proper rotation in the game's
  // left-handed space, mapping the local axes x, y, z onto them.
  const glm::vec3 right = glm::cross(sample.up, sample.tangent);
  return glm::normalize(glm::quat_cast(glm::mat3(right, sample.up, sample.tangent)));
}

SplineSample Spline::sampleAt(float relative) const {
  SplineSample sample;
  const float parameter = parameterAt(relative);
  sample.relative = length_ > 0.0f ? distanceAtParameter(parameter) / length_ : 0.0f;
  sample.distance = sample.relative * length_;
  sample.position = evaluate(parameter);
  sample.tangent = directionAtParameter(parameter);
  sample.up = upAtParameter(parameter, sample.tangent);
  return sample;
}

float Spline::relativeAtDistance(float distance) const {
  if (length_ <= 0.0f) return 0.0f;
  return std::clamp(distance / length_, 0.0f, 1.0f);
}

float Spline::controlPointRelative(std::size_t index) const {
  if (length_ <= 0.0f || points_.empty()) return 0.0f;
  const std::size_t clamped = std::min(index, points_.size() - 1);
  return distanceAtParameter(static_cast<float>(clamped)) / length_;
}

glm::quat Spline::rotationAtControlPoint(std::size_t index) const {
  return rotationAt(controlPointRelative(index));
}

float Spline::refineNearest(const glm::vec3& point, float low, float high) const {
  // Golden-section search on the squared distance, which is unimodal between a valley's
  // neighbouring table nodes.
  constexpr float kRatio = 0.6180339887f;
  auto cost = [&](float parameter) {
    const glm::vec3 offset = evaluate(parameter) - point;
    return glm::dot(offset, offset);
  };
  float a = high - kRatio * (high - low), b = low + kRatio * (high - low);
  float costA = cost(a), costB = cost(b);
  for (int step = 0; step < kGoldenSectionSteps; ++step) {
    if (costA < costB) {
      high = b;
      b = a;
      costB = costA;
      a = high - kRatio * (high - low);
      costA = cost(a);
    } else {
      low = a;
      a = b;
      costA = costB;
      b = low + kRatio * (high - low);
      costB = cost(b);
    }
  }
  // The ends of the bracket may be better than its inside (the curve's own ends).
  float best = 0.5f * (low + high);
  for (float candidate : {low, high}) {
    if (cost(candidate) < cost(best)) best = candidate;
  }
  return best;
}

SplineNearest Spline::nearest(const glm::vec3& point) const {
  SplineNearest result;
  if (table_.size() < 2) {
    result.position = points_.empty() ? glm::vec3(0.0f) : points_[0].position;
    result.separation = glm::length(point - result.position);
    return result;
  }
  std::vector<float> squared(table_.size());
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const glm::vec3 offset = table_[i].position - point;
    squared[i] = glm::dot(offset, offset);
  }
  std::vector<std::size_t> valleys;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const bool lowerThanPrevious = i == 0 || squared[i] <= squared[i - 1];
    const bool lowerThanNext = i + 1 == table_.size() || squared[i] <= squared[i + 1];
    if (lowerThanPrevious && lowerThanNext) valleys.push_back(i);
  }
  std::sort(valleys.begin(), valleys.end(),
            [&](std::size_t a, std::size_t b) { return squared[a] < squared[b]; });
  if (valleys.size() > kNearestCandidates) valleys.resize(kNearestCandidates);

  float bestParameter = 0.0f, bestSquared = INFINITY;
  for (std::size_t index : valleys) {
    const float low = table_[index == 0 ? 0 : index - 1].parameter;
    const float high = table_[std::min(index + 1, table_.size() - 1)].parameter;
    const float parameter = refineNearest(point, low, high);
    const glm::vec3 offset = evaluate(parameter) - point;
    const float candidate = glm::dot(offset, offset);
    if (candidate < bestSquared) {
      bestSquared = candidate;
      bestParameter = parameter;
    }
  }
  result.relative = std::clamp(distanceAtParameter(bestParameter) / length_, 0.0f, 1.0f);
  result.position = evaluate(bestParameter);
  result.separation = std::sqrt(bestSquared);
  return result;
}

std::vector<SplineSample> Spline::samplesEvery(float spacing) const {
  std::vector<SplineSample> samples;
  if (!(spacing > 0.0f) || points_.empty()) return samples;
  // A tiny allowance so that an end lying exactly on a step is not lost to rounding.
  const auto steps = static_cast<std::size_t>(std::floor(length_ / spacing + 1e-4f));
  samples.reserve(steps + 1);
  for (std::size_t step = 0; step <= steps; ++step) {
    const float distance = std::min(static_cast<float>(step) * spacing, length_);
    samples.push_back(sampleAt(length_ > 0.0f ? distance / length_ : 0.0f));
  }
  return samples;
}

std::vector<SplineSample> Spline::divide(int intervals) const {
  std::vector<SplineSample> samples;
  if (points_.empty()) return samples;
  intervals = std::max(intervals, 1);
  samples.reserve(static_cast<std::size_t>(intervals) + 1);
  for (int step = 0; step <= intervals; ++step) {
    samples.push_back(sampleAt(static_cast<float>(step) / static_cast<float>(intervals)));
  }
  // A closed curve's last sample is its first place again; keep it at the end of the run.
  if (closed_) {
    samples.back().relative = 1.0f;
    samples.back().distance = length_;
  }
  return samples;
}

std::vector<SplineSample> Spline::divideBySpacing(float maxSpacing) const {
  if (!(maxSpacing > 0.0f)) return {};
  return divide(std::max(1, static_cast<int>(std::ceil(length_ / maxSpacing - 1e-4f))));
}

}  // namespace lh
