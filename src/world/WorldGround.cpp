#include "world/WorldGround.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lh::world {

namespace {

constexpr float kCell = 64.0f;       // metres per cell of the road index
constexpr float kReach = 80.0f;      // how far from a road the ground still bends towards it
constexpr float kMargin = 700.0f;    // countryside around the outermost places
constexpr float kSampleStep = 8.0f;  // metres between centre-line samples
constexpr float kVerge = 1.5f;       // flat ground beyond the hard shoulder
constexpr float kUnderRoad = 0.35f;  // the ground stays this far below the road surface
constexpr float kBlend = 55.0f;  // metres beside a road over which the ground rises to the hills
// A city's plateau is level to this radius and blends into the hills by the next.
constexpr float kCityFlat = 520.0f, kCityReach = 850.0f;
// A junction's is level over its paved disc, so every road meets the disc at the disc's level.
constexpr float kJunctionFlat = kJunctionDisc + 12.0f, kJunctionSlopes = 400.0f;
// Where plateaus overlap, one nearer than another by this many metres has the level to itself;
// nearer by less, they share it, equally on the line halfway between them. Junctions stand as
// close as 300 m apart, and each keeps its disc to itself.
constexpr float kCityHandover = 300.0f, kJunctionHandover = 150.0f;

float smoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

glm::vec2 flat(const glm::vec3& p) { return {p.x, p.z}; }

// `along` is how far the closest point lies from a towards b, 0 to 1.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2& closest, float& along) {
  const glm::vec2 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  along = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  closest = a + along * ab;
  return glm::length(p - closest);
}

}  // namespace

WorldGround::WorldGround(const World& world)
    : longHills_(lh::makeNoiseHeight({0.0f, 14.0f, 1400.0f, 2, 7})),
      shortHills_(lh::makeNoiseHeight({0.0f, 6.0f, 320.0f, 3, 11})) {
  glm::vec2 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  auto extend = [&](glm::vec2 p) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  };
  for (const World::City& city : world.cities()) {
    cities_.push_back(
        {flat(city.position), longHills_(city.position.x, city.position.z), kCityFlat, kCityReach});
  }
  for (const World::Junction& junction : world.junctions()) {
    const glm::vec2 at = flat(junction.position);
    junctions_.push_back({at, levelled(cities_, kCityHandover, at, longHills_(at.x, at.y)),
                          kJunctionFlat, kJunctionSlopes});
  }
  for (const World::Road& road : world.roads()) {
    const auto samples = world.spline(road).divideBySpacing(kSampleStep);
    float levelBefore = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const glm::vec2 at = flat(samples[i].position);
      const float level = roadLevel(at.x, at.y);
      if (i > 0) segments_.push_back({flat(samples[i - 1].position), at, levelBefore, level});
      levelBefore = level;
      extend(at);
    }
  }
  for (const lh::RoadNode& node : world.graph().nodes()) {
    const glm::vec2 at = flat(node.position);
    discs_.push_back({at, kJunctionDisc, roadLevel(at.x, at.y)});
    extend(at);
  }
  min_ = low - glm::vec2(kMargin);
  max_ = high + glm::vec2(kMargin);
  cells_ = glm::ivec2(glm::ceil((max_ - min_) / kCell));
  grid_.assign(std::size_t(cells_.x) * std::size_t(cells_.y), {});
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    index(i, glm::min(segments_[i].a, segments_[i].b), glm::max(segments_[i].a, segments_[i].b));
  }
  for (std::size_t i = 0; i < discs_.size(); ++i) {
    const glm::vec2 r(discs_[i].radius);
    index(segments_.size() + i, discs_[i].centre - r, discs_[i].centre + r);
  }
}

void WorldGround::index(std::size_t item, glm::vec2 low, glm::vec2 high) {
  const glm::ivec2 first =
      glm::clamp(glm::ivec2(glm::floor((low - kReach - min_) / kCell)), glm::ivec2(0), cells_ - 1);
  const glm::ivec2 last =
      glm::clamp(glm::ivec2(glm::floor((high + kReach - min_) / kCell)), glm::ivec2(0), cells_ - 1);
  for (int y = first.y; y <= last.y; ++y) {
    for (int x = first.x; x <= last.x; ++x) {
      grid_[std::size_t(y) * std::size_t(cells_.x) + std::size_t(x)].push_back(
          static_cast<std::uint32_t>(item));
    }
  }
}

WorldGround::Nearest WorldGround::nearest(glm::vec2 point) const {
  Nearest best{std::numeric_limits<float>::max(), point, 0.0f};
  const glm::ivec2 cell(glm::floor((point - min_) / kCell));
  if (cell.x < 0 || cell.y < 0 || cell.x >= cells_.x || cell.y >= cells_.y) return best;
  float bestEdge = std::numeric_limits<float>::max();
  for (std::uint32_t item :
       grid_[std::size_t(cell.y) * std::size_t(cells_.x) + std::size_t(cell.x)]) {
    Nearest candidate;
    if (item < segments_.size()) {
      float along = 0.0f;
      candidate.distance =
          distanceToSegment(point, segments_[item].a, segments_[item].b, candidate.place, along);
      candidate.halfWidth = kCarriagewayEdge + kVerge;
    } else {
      const Disc& disc = discs_[item - segments_.size()];
      candidate.place = disc.centre;
      candidate.distance = glm::length(point - disc.centre);
      candidate.halfWidth = disc.radius;
    }
    const float edge = candidate.distance - candidate.halfWidth;
    if (edge < bestEdge) {
      bestEdge = edge;
      best = candidate;
    }
  }
  return best;
}

float WorldGround::cityWeight(glm::vec2 point) const {
  float weight = 0.0f;
  for (const Plateau& city : cities_) {
    weight = std::max(weight,
                      1.0f - smoothStep(city.flat, city.reach, glm::length(point - city.centre)));
  }
  return weight;
}

// Each plateau near enough pulls `base` towards its level by its weight, and where several pull,
// the level is their mean weighted by those weights and by how much farther than the nearest
// plateau each one lies. Taking only the strongest pull instead steps the level wherever two
// overlapping plateaus at different levels pull equally hard.
float WorldGround::levelled(const std::vector<Plateau>& plateaus, float handover, glm::vec2 point,
                            float base) {
  float nearest = std::numeric_limits<float>::max();
  for (const Plateau& p : plateaus) nearest = std::min(nearest, glm::length(point - p.centre));
  float pull = 0.0f, weights = 0.0f;
  for (const Plateau& p : plateaus) {
    const float distance = glm::length(point - p.centre);
    const float weight = (1.0f - smoothStep(0.0f, handover, distance - nearest)) *
                         (1.0f - smoothStep(p.flat, p.reach, distance));
    weights += weight;
    pull += weight * (p.level - base);
  }
  // Weak pulls add up (to at most a full one); strong ones share the level.
  return base + pull / std::max(1.0f, weights);
}

float WorldGround::roadLevel(float x, float z) const {
  const glm::vec2 point(x, z);
  const float land = levelled(cities_, kCityHandover, point, longHills_(x, z));
  float outsideStreets = 1.0f;
  for (const Plateau& city : cities_) {
    outsideStreets = std::min(
        outsideStreets, smoothStep(kCityStreets, city.flat, glm::length(point - city.centre)));
  }
  if (outsideStreets <= 0.0f) return land;
  return land + outsideStreets * (levelled(junctions_, kJunctionHandover, point, land) - land);
}

float WorldGround::distanceToRoad(float x, float z) const {
  const Nearest found = nearest({x, z});
  return std::max(0.0f, found.distance - found.halfWidth);
}

float WorldGround::height(float x, float z) const {
  const float city = cityWeight({x, z});
  // The foothills of the Alps (game z is north; the Alps lie between about -900 and -2000).
  const float alpine =
      smoothStep(-700.0f, -1200.0f, z) * (1.0f - smoothStep(-1900.0f, -2200.0f, z));
  const float natural =
      roadLevel(x, z) + shortHills_(x, z) * (1.0f + 2.5f * alpine) * (1.0f - city);
  const glm::vec2 point(x, z);
  const glm::ivec2 cell(glm::floor((point - min_) / kCell));
  if (cell.x < 0 || cell.y < 0 || cell.x >= cells_.x || cell.y >= cells_.y) return natural;
  // Every road or disc near enough draws the ground down towards its own level, and the lowest
  // pull wins: where two roads pass close at different levels the ground stays under both.
  float result = natural;
  for (std::uint32_t item :
       grid_[std::size_t(cell.y) * std::size_t(cells_.x) + std::size_t(cell.x)]) {
    float distance, halfWidth, level;
    if (item < segments_.size()) {
      const Segment& segment = segments_[item];
      glm::vec2 place;
      float along = 0.0f;
      distance = distanceToSegment(point, segment.a, segment.b, place, along);
      halfWidth = kCarriagewayEdge + kVerge;
      // Over a sample step the level bends by millimetres: the ends' levels, interpolated.
      level = segment.levelA + along * (segment.levelB - segment.levelA);
    } else {
      const Disc& disc = discs_[item - segments_.size()];
      distance = glm::length(point - disc.centre);
      halfWidth = disc.radius;
      level = disc.level;
    }
    const float edge = std::max(0.0f, distance - halfWidth);
    if (edge >= kBlend) continue;
    const float under = level - kUnderRoad;
    result = std::min(result, under + smoothStep(4.0f, kBlend, edge) * (natural - under));
  }
  return result;
}

glm::vec3 WorldGround::onRoad(const glm::vec3& place) const {
  return {place.x, roadLevel(place.x, place.z) + kRoadLift, place.z};
}

lh::HeightFunction WorldGround::heightFunction() const {
  return [this](float x, float z) { return height(x, z); };
}

}  // namespace lh::world
