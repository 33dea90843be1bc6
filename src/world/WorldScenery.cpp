// The countryside of the world builder: ground tiles, motorways with their markings, barriers
// and lamps, junction discs, tunnels and trees, merged into the regions' meshes (the stations
// are in WorldStations.cpp).
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/core/ParallelFor.h"
#include "world/WorldBuilding.h"
#include "world/WorldLayers.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace lh::world {

namespace detail {
namespace {

const glm::vec4 kAsphalt = rgb(66, 67, 71);
const glm::vec4 kJunctionAsphalt = rgb(72, 72, 76);
const glm::vec4 kMarking = rgb(236, 236, 230);
// Also blended into the ground beside the roads by addTerrain(), so the strip and the terrain
// match in colour.
const glm::vec4 kVerge = rgb(118, 112, 88);
const glm::vec4 kReservation = rgb(86, 104, 62);
const glm::vec4 kConcrete = rgb(178, 176, 168);
const glm::vec4 kSteel = rgb(160, 166, 172);

struct RoadSample {
  glm::vec3 centre;  // on the road surface
  glm::vec3 right;   // horizontal, to the right of the curve's direction
  // Distance from the road's start along the curve, in game units; the last sample's value serves
  // as the road's length.
  float along = 0.0f;
};

// Flattens the tangent before taking the right vector, so cross-sections stay level on slopes. The
// curve must not run straight up or down, as a flattened tangent of zero length cannot be
// normalised.
std::vector<RoadSample> sampleRoad(const Build& build, const World::Road& road, float spacing) {
  std::vector<RoadSample> samples;
  for (const lh::SplineSample& s : build.world.spline(road).divideBySpacing(spacing)) {
    glm::vec3 direction = s.tangent;
    direction.y = 0.0f;
    direction = glm::normalize(direction);
    samples.push_back(
        {build.ground.onRoad(s.position), glm::cross(glm::vec3(0, 1, 0), direction), s.distance});
  }
  return samples;
}

// Calls `emit(first, last)` for every longest run of samples whose segments all pass `keep`
// and lie in one region; neighbouring runs share their boundary sample, so nothing gaps.
void forEachRun(Build& build, const std::vector<RoadSample>& samples,
                const std::function<bool(std::size_t)>& keep,
                const std::function<void(RegionMeshes&, std::size_t, std::size_t)>& emit) {
  // Segment i joins samples i and i + 1, and `start` is the first sample of the open run. With six
  // samples and only segment 2 rejected, this emits (0, 2) and (3, 5).
  std::size_t start = 0;
  auto regionOf = [&](std::size_t segment) {
    // The midpoint decides, so a segment crossing a border belongs to exactly one region.
    return build.regions.cellOf(0.5f * (samples[segment].centre + samples[segment + 1].centre));
  };
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const bool last = i + 2 == samples.size();
    // `last` must be tested first: the other two look at segment i + 1, which needs a sample i + 2
    // that the final segment does not have.
    const bool breakAfter = last || !keep(i + 1) || regionOf(i + 1) != regionOf(i);
    if (!keep(i)) {
      start = i + 1;
      continue;
    }
    if (breakAfter) {
      emit(build.regions.at(regionOf(i)), start, i + 1);
      start = i + 1;
    }
  }
}

// Sweeps a profile (x across, y up, in metres from the centre line) along samples a..b.
lh::MeshData sweep(const std::vector<RoadSample>& samples, std::size_t a, std::size_t b,
                   std::vector<glm::vec2> profile, bool closed, const glm::vec4& color) {
  // Sample b is included, so a run of b - a segments gets b - a + 1 path points. The up vector is
  // fixed, which keeps the profile upright at each of them.
  lh::ExtrusionDef def;
  def.profile = std::move(profile);
  def.closed = closed;
  def.path.clear();
  for (std::size_t i = a; i <= b; ++i) def.path.push_back({samples[i].centre, {0, 1, 0}});
  lh::MeshData mesh = lh::buildExtrusion(def);
  paint(mesh, color);
  return mesh;
}

void append(lh::MeshData& target, const lh::MeshData& mesh) { lh::appendMesh(target, mesh); }

// A flat strip at `x` across the road, `width` wide, for segments a..b (one quad each).
void addStripQuads(lh::MeshData& target, const std::vector<RoadSample>& samples, std::size_t a,
                   std::size_t b, float x, float width,
                   const std::function<bool(std::size_t)>& drawn) {
  const std::size_t first = target.positions.size();
  for (std::size_t i = a; i < b; ++i) {
    if (!drawn(i)) continue;
    const RoadSample& s0 = samples[i];
    const RoadSample& s1 = samples[i + 1];
    // Raises the paint 2 cm above the asphalt; at equal height the two surfaces would flicker.
    const glm::vec3 lift(0, 0.02f, 0);
    // Each quad has its own four corners, in the order near left, near right, far right, far left.
    // Nothing is shared with the next quad, so undrawn segments can be skipped freely.
    const auto base = static_cast<std::uint32_t>(target.positions.size());
    for (const glm::vec3& p :
         {s0.centre + s0.right * (x - 0.5f * width), s0.centre + s0.right * (x + 0.5f * width),
          s1.centre + s1.right * (x + 0.5f * width), s1.centre + s1.right * (x - 0.5f * width)}) {
      target.positions.push_back(p + lift);
      target.normals.push_back({0, 1, 0});
      target.uvs.push_back({0, 0});
    }
    // Seen from above with the road running up the picture: bottom-left, top-left, top-right...
    target.indices.insert(target.indices.end(),
                          {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  // Vertices that were there before and have no colour yet become white, which keeps one colour
  // per vertex; existing colours stay. The second resize then paints just the new vertices.
  target.colors.resize(first, glm::vec4(1.0f));
  target.colors.resize(target.positions.size(), kMarking);
}

}  // namespace

// Measures on the ground plane and ignores height, which is why plantRegion() can pass a y of 0.
bool nearCity(const Build& build, const glm::vec3& place, float distance) {
  return std::any_of(
      build.world.cities().begin(), build.world.cities().end(), [&](const World::City& city) {
        return glm::length(glm::vec2(place.x - city.position.x, place.z - city.position.z)) <
               distance;
      });
}

namespace {

// Lays one road in passes over the same samples: surface and verges along the whole length, then
// reservation, markings and central barrier away from the ends, then guard rails with gaps at
// stations, and lamps last. Each pass has its own runs, because each leaves out different
// segments.
void addRoad(Build& build, const World::Road& road) {
  const std::vector<RoadSample> samples = sampleRoad(build, road, 6.0f);
  const float length = samples.back().along;
  auto away = [&](std::size_t i) {
    // Both ends of the segment must clear the junction reach, so markings and barriers do not
    // cross a junction. A road shorter than twice that reach gets none of them.
    return samples[i].along >= kJunctionReach && samples[i + 1].along <= length - kJunctionReach;
  };
  auto everywhere = [](std::size_t) { return true; };
  // Stations stand on a lay-by: the guard rail on their side opens for 60 m either way.
  auto railOpen = [&](std::size_t i, float side) {
    return std::any_of(build.world.stations().begin(), build.world.stations().end(),
                       [&](const World::Station& station) {
                         if (station.road != road.id || station.rightSide != (side > 0.0f))
                           return false;
                         // The straight distance includes the station's offset from the road: at
                         // 20 m to the side, the rail opens about 56.6 m either way along a
                         // straight road.
                         return glm::length(samples[i].centre -
                                            build.ground.onRoad(station.pose.position)) < 60.0f;
                       });
  };
  const float edge = kCarriagewayEdge;
  forEachRun(build, samples, everywhere, [&](RegionMeshes& meshes, std::size_t a, std::size_t b) {
    const lh::MeshData asphalt = sweep(samples, a, b, {{-edge, 0}, {edge, 0}}, false, kAsphalt);
    append(meshes[Part::Roads], asphalt);
    // The same asphalt goes into both parts, while verges and markings join Roads only. A change
    // to the drivable width has to reach both.
    append(meshes[Part::RoadSurface], asphalt);
    // The verge falls 1.6 m over 5 m from the asphalt's edge. Like the asphalt's, both verge
    // profiles list their points from left to right, which keeps their faces turned the same way.
    append(meshes[Part::Roads],
           sweep(samples, a, b, {{-edge - 5, -1.6f}, {-edge, 0}}, false, kVerge));
    append(meshes[Part::Roads],
           sweep(samples, a, b, {{edge, 0}, {edge + 5, -1.6f}}, false, kVerge));
  });
  forEachRun(build, samples, away, [&](RegionMeshes& meshes, std::size_t a, std::size_t b) {
    lh::MeshData& roads = meshes[Part::Roads];
    append(roads, sweep(samples, a, b, {{-kReservationHalf, 0.01f}, {kReservationHalf, 0.01f}},
                        false, kReservation));
    auto solid = [](std::size_t) { return true; };
    // One segment in three is painted: about 6 m of line, then 12 m of gap. The index counts from
    // the road's start, so the rhythm carries on across region borders.
    auto dashed = [](std::size_t i) { return i % 3 == 0; };
    for (const float side : {-1.0f, 1.0f}) {
      addStripQuads(roads, samples, a, b, side * (kReservationHalf + 0.2f), 0.15f, solid);
      addStripQuads(roads, samples, a, b, side * (kReservationHalf + kLaneWidth), 0.15f, dashed);
      addStripQuads(roads, samples, a, b, side * (kReservationHalf + 2 * kLaneWidth), 0.22f, solid);
    }
    append(
        meshes[Part::Barriers],
        sweep(
            samples, a, b,
            {{-0.3f, 0}, {-0.12f, 0.25f}, {-0.1f, 0.85f}, {0.1f, 0.85f}, {0.12f, 0.25f}, {0.3f, 0}},
            true, kConcrete));
  });
  for (const float side : {-1.0f, 1.0f}) {
    const float x = side * (edge - 0.3f);
    // Leaving out the open segments splits the run there, so the rail ends on one side of the
    // lay-by and starts afresh on the other.
    forEachRun(
        build, samples, [&](std::size_t i) { return away(i) && !railOpen(i, side); },
        [&](RegionMeshes& meshes, std::size_t a, std::size_t b) {
          append(meshes[Part::Barriers],
                 sweep(samples, a, b,
                       {{x - 0.08f, 0}, {x - 0.08f, 0.8f}, {x + 0.08f, 0.8f}, {x + 0.08f, 0}}, true,
                       kSteel));
        });
  }
  // Lamps light the approaches to the cities.
  for (std::size_t i = 0; i < samples.size(); i += 7) {
    // Every seventh sample at 6 m spacing puts the lamps about 42 m apart, on the centre line.
    if (samples[i].along < kJunctionReach || samples[i].along > length - kJunctionReach) continue;
    if (!nearCity(build, samples[i].centre, 420.0f)) continue;
    // For r = (0, 0, -1) the yaw below is 90 degrees, and a turn of 90 degrees about y takes +x to
    // -z, which is r.
    const glm::vec3 r = samples[i].right;
    // The model's arms lie along its x axis: turn them across the road.
    const float yaw = glm::degrees(std::atan2(-r.z, r.x));
    addStreetLamp(build.regions.at(samples[i].centre), samples[i].centre, yaw, StreetLamp{});
  }
}

}  // namespace

// Builds and colours the tiles in parallel, then hands them to the regions one after another.
void addTerrain(Build& build) {
  const lh::HeightFunction height = build.ground.heightFunction();
  const lh::HeightFunction tint = lh::makeNoiseHeight({0.0f, 1.0f, 220.0f, 2, 5});
  const glm::ivec2 first = build.regions.first();
  // Both corner cells belong to the map, hence the + 1: cells -1 to 1 span 3.
  const glm::ivec2 span = build.regions.last() - first + 1;
  // Each tile is sampled from the ground alone: the tiles are made side by side.
  auto cellOf = [first, span](std::size_t i) {
    // Counts row by row: with a span of 3, tile 4 is one step right and one step up from `first`.
    return first + glm::ivec2(int(i) % span.x, int(i) / span.x);
  };
  // Sized before the parallel part, so each job writes its own slot and the vector does not move
  // meanwhile.
  std::vector<lh::MeshData> tiles(std::size_t(span.x) * std::size_t(span.y));
  lh::parallelFor(tiles.size(), [&](std::size_t i) {
    lh::MeshData tile = lh::buildTerrainTile({cellOf(i), kRegionSize, 64, 8.0f, height});
    tile.colors.resize(tile.positions.size());
    for (std::size_t v = 0; v < tile.positions.size(); ++v) {
      const glm::vec3 p = tile.positions[v];
      const float n = std::clamp(0.5f + 0.5f * tint(p.x, p.z), 0.0f, 1.0f);
      glm::vec4 grass = glm::mix(rgb(92, 128, 64), rgb(134, 146, 78), n);
      // Flat ground has a normal y of 1 and gives 0; a y of 0.95 gives 0.45. From about 27 degrees
      // on the value stays at 1, where earth makes up 80 percent of the colour.
      const float slope = std::clamp((1.0f - tile.normals[v].y) * 9.0f, 0.0f, 1.0f);
      grass = glm::mix(grass, rgb(128, 108, 78), slope * 0.8f);
      // Blended last, so the verge colour also covers steep ground next to a road.
      if (build.ground.distanceToRoad(p.x, p.z) < 6.0f) grass = glm::mix(grass, kVerge, 0.6f);
      tile.colors[v] = grass;
    }
    tiles[i] = std::move(tile);
  });
  // Runs after all tiles are finished, so the jobs above do not touch the regions.
  for (std::size_t i = 0; i < tiles.size(); ++i)
    build.regions.at(cellOf(i))[Part::Ground] = std::move(tiles[i]);
}

void addRoads(Build& build) {
  for (const World::Road& road : build.world.roads()) addRoad(build, road);
}

// Covers the open joint where roads meet with a disc at each graph node. Cities are nodes too, so
// they get one as well.
void addJunctions(Build& build) {
  lh::MeshData disc = lh::buildCylinder({kJunctionDisc, 0.2f, 40, true, lh::Axis::Y});
  for (const lh::RoadNode& node : build.world.graph().nodes()) {
    // The disc is 0.2 m thick and is placed 0.1 m below this point, so its top lies 1 cm under the
    // road surface and does not flicker against the asphalt crossing it.
    const glm::vec3 top = build.ground.onRoad(node.position) - glm::vec3(0, 0.01f, 0);
    RegionMeshes& meshes = build.regions.at(node.position);
    for (Part part : {Part::Roads, Part::RoadSurface}) {
      appendTinted(meshes[part], disc, placement(top - glm::vec3(0, 0.1f, 0), 0), kJunctionAsphalt);
    }
  }
}

void addTunnels(Build& build) {
  for (const World::Tunnel& tunnel : build.world.tunnels()) {
    // Dereferenced unchecked: the tunnel must carry the id of an existing road, as readTunnels()
    // gives it.
    const World::Road& road = *build.world.road(tunnel.road);
    const std::vector<RoadSample> all = sampleRoad(build, road, 6.0f);
    const float length = all.back().along;
    auto inside = [&](std::size_t i) {
      // Only segments wholly inside count. For a tunnel from 500 to 600 with samples every 6
      // units, the shell runs from 504 to 600.
      return all[i].along >= tunnel.fromRelative * length &&
             all[i + 1].along <= tunnel.toRelative * length;
    };
    const float w = kCarriagewayEdge + 1.0f;
    forEachRun(build, all, inside, [&](RegionMeshes& meshes, std::size_t a, std::size_t b) {
      // One closed outline goes up the outside, over the roof and back along the inside. It leaves
      // 7.5 m of height over the road, has no floor, and starts 0.5 m below the surface so no gap
      // shows at the foot of the walls.
      append(meshes[Part::Structures], sweep(all, a, b,
                                             {{-w - 1, -0.5f},
                                              {-w - 1, 9},
                                              {w + 1, 9},
                                              {w + 1, -0.5f},
                                              {w, -0.5f},
                                              {w, 7.5f},
                                              {-w, 7.5f},
                                              {-w, -0.5f}},
                                             true, rgb(150, 148, 140)));
    });
  }
}

namespace {

struct TreeShapes {
  lh::MeshData trunk = lh::buildCylinder({0.22f, 2.0f, 5, false, lh::Axis::Y});
  // A crown's underside faces the ground, seen by no camera on the road: no base for the cone.
  lh::MeshData conifer = lh::buildCone({2.0f, 0.0f, 5.5f, 7, false, lh::Axis::Y});
  lh::MeshData broadleaf = lh::buildSphere({2.4f, 7, 4});
  // Flat normals give the trees their faceted look. reserveTrees() counts the vertices after this
  // step, so its figures fit the finished shapes.
  TreeShapes() {
    for (lh::MeshData* mesh : {&trunk, &conifer, &broadleaf})
      lh::recomputeNormals(*mesh, lh::NormalMode::Flat);
  }
};

// Room for `trees` trees: the merged mesh never grows by doubling and copying.
void reserveTrees(lh::MeshData& mesh, const TreeShapes& shapes, int trees) {
  // A tree has one crown of either kind, so the larger one gives an upper bound.
  const std::size_t crown =
      std::max(shapes.conifer.positions.size(), shapes.broadleaf.positions.size());
  const std::size_t vertices = std::size_t(trees) * (shapes.trunk.positions.size() + crown);
  const std::size_t indices = std::size_t(trees) * (shapes.trunk.indices.size() +
                                                    std::max(shapes.conifer.indices.size(),
                                                             shapes.broadleaf.indices.size()));
  mesh.positions.reserve(vertices);
  mesh.normals.reserve(vertices);
  mesh.uvs.reserve(vertices);
  mesh.colors.reserve(vertices);
  mesh.indices.reserve(indices);
}

// The trees of one region, most in forests, none on the roads' verges or in the cities.
lh::MeshData plantRegion(const Build& build, const TreeShapes& shapes, glm::ivec2 cell) {
  const lh::HeightFunction forest = lh::makeNoiseHeight({0.0f, 1.0f, 650.0f, 2, 23});
  const glm::vec2 low = build.ground.minimum(), high = build.ground.maximum();
  // The seed depends on the cell alone, so a region gets the same trees whichever job plants it
  // and in whatever order. Adding 1000 keeps the factors positive for cells down to -999.
  std::mt19937 random(
      static_cast<std::uint32_t>((cell.x + 1000) * 7919 + (cell.y + 1000) * 104729));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // These are tries, not trees: 500 per square km on a region 1000 m wide makes 500 tries, and the
  // tests below thin them out.
  const int tries = int(float(build.options.treesPerSquareKm) * kRegionSize * kRegionSize / 1e6f);
  lh::MeshData trees;
  reserveTrees(trees, shapes, tries);
  for (int i = 0; i < tries; ++i) {
    const glm::vec2 p((float(cell.x) + unit(random)) * kRegionSize,
                      (float(cell.y) + unit(random)) * kRegionSize);
    // `shade` serves three times: for the distance kept from roads, the tree's turn and its
    // colour.
    const float kind = unit(random), size = 0.7f + 0.7f * unit(random), shade = unit(random);
    if (p.x < low.x || p.y < low.y || p.x > high.x || p.y > high.y) continue;
    // Gives forests a soft edge. Noise of 0.05 or more passes whatever is drawn; at -0.1 the draw
    // must reach about 0.43, so some 57 percent pass; at -0.3 or below none do.
    if (forest(p.x, p.y) + 0.35f * unit(random) < 0.05f) continue;
    // The distance varies from 16 to 26 m, so the trees do not line up along the road.
    if (build.ground.distanceToRoad(p.x, p.y) < 16.0f + 10.0f * shade) continue;
    if (nearCity(build, {p.x, 0, p.y}, 470.0f)) continue;
    // Sunk by 0.2 m so the trunk's foot does not hang in the air on a slope.
    const glm::vec3 base(p.x, build.ground.height(p.x, p.y) - 0.2f, p.y);
    const glm::mat4 place = placement(base, 360.0f * shade, glm::vec3(size));
    // The trunk is 2 m tall around its own middle, so lifting it by 1 m stands it on the base. The
    // lift is inside `place` and grows with the tree.
    appendTinted(trees, shapes.trunk, place * placement({0, 1.0f, 0}, 0), rgb(92, 70, 50));
    if (kind < 0.68f) {
      appendTinted(trees, shapes.conifer, place * placement({0, 4.4f, 0}, 0),
                   glm::mix(rgb(38, 78, 44), rgb(58, 100, 52), shade));
    } else {
      // Flattened to 0.85, the crown reaches about 2.04 m below its centre at 3.8 m, down to 1.76
      // m, and so hides the top of the 2 m trunk.
      appendTinted(trees, shapes.broadleaf, place * placement({0, 3.8f, 0}, 0, {1, 0.85f, 1}),
                   glm::mix(rgb(82, 124, 50), rgb(118, 140, 58), shade));
    }
  }
  return trees;
}

}  // namespace

// Trees are most of the countryside's triangles: a few regions' trees are planted side by side
// and made into their "Trees" objects at once, so only those few regions' scratch is alive.
void addTrees(Build& build) {
  // Built once and read by all planting jobs through a reference, so it must live until
  // makeInBatches() returns.
  const TreeShapes shapes;
  std::vector<glm::ivec2> cells;
  for (int y = build.regions.first().y; y <= build.regions.last().y; ++y) {
    for (int x = build.regions.first().x; x <= build.regions.last().x; ++x) cells.push_back({x, y});
  }
  lh::makeInBatches<lh::MeshData>(
      cells.size(), [&](std::size_t i) { return plantRegion(build, shapes, cells[i]); },
      [&](std::size_t i, lh::MeshData trees) {
        // A region where no try succeeded gets no "Trees" object.
        if (trees.empty()) return;
        // The index is the same one the mesh was planted with, so cells[i] names the region the
        // trees belong to.
        lh::GameObject& region = child(*build.result.map, build.regions.name(cells[i]));
        meshObject(build, region, "Trees", layers::Tree, Part::Trees, std::move(trees), false);
      });
}

}  // namespace detail

}  // namespace lh::world
