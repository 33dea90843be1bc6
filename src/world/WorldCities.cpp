// The cities of the world builder: a paved yard with the trailer spots, the delivery bay and the
// job point, the repair hall, and blocks of buildings around, in the region "Map/Cities/<city>".
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Layers.h"
#include "platform/core/ParallelFor.h"
#include "world/WorldBuilding.h"
#include "world/WorldBuildings.h"
#include "world/WorldLayers.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace lh::world {

namespace detail {
namespace {

// The yard in the city's frame (x right, z along the heading from the hub).
constexpr float kYardHalfWidth = 80.0f;
constexpr float kYardNear = 10.0f, kYardFar = 240.0f;

struct CityFrame {
  glm::vec3 hub;
  glm::quat turn;
  float heading;
  float level;  // the yard's surface
  glm::vec3 at(float x, float z) const {
    return glm::vec3(hub.x, level, hub.z) + turn * glm::vec3(x, 0, z);
  }
};

void addYard(const CityFrame& f, const World::City& city, RegionMeshes& meshes) {
  const glm::vec3 centre = f.at(0, 0.5f * (kYardNear + kYardFar));
  for (Part part : {Part::Roads, Part::RoadSurface}) {
    addBlock(meshes[part], centre - glm::vec3(0, 0.1f, 0),
             {2 * kYardHalfWidth, 0.1f + kYardTop, kYardFar - kYardNear}, f.heading,
             rgb(104, 104, 106));
  }
  // The delivery bay's outline in yellow, the trailer spots in white.
  lh::MeshData& lines = meshes[Part::Roads];
  const World::Zone& bay = city.deliverArea;
  const glm::quat turn = glm::angleAxis(glm::radians(bay.yaw), glm::vec3(0, 1, 0));
  const glm::vec3 bayCentre(bay.center.x, f.level + 0.02f, bay.center.z);
  for (const float s : {-1.0f, 1.0f}) {
    addBlock(lines, bayCentre + turn * glm::vec3(s * 0.5f * bay.size.x, 0, 0),
             {0.3f, 0.02f, bay.size.z}, bay.yaw, rgb(240, 200, 40));
    addBlock(lines, bayCentre + turn * glm::vec3(0, 0, s * 0.5f * bay.size.z),
             {bay.size.x, 0.02f, 0.3f}, bay.yaw, rgb(240, 200, 40));
  }
  for (const float x : {-31.0f, -19.0f}) {
    addBlock(lines, f.at(x, 180.0f) + glm::vec3(0, 0.02f, 0), {0.2f, 0.02f, 24.0f}, f.heading,
             rgb(236, 236, 230));
  }
}

// Office and housing blocks on a loose grid around the yard, kept off the roads.
void addBlocks(const Build& build, const CityFrame& f, RegionMeshes& meshes, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (float gz = -140.0f; gz <= 420.0f; gz += 46.0f) {
    for (float gx = -300.0f; gx <= 300.0f; gx += 46.0f) {
      const float width = 18.0f + 14.0f * unit(random), depth = 18.0f + 14.0f * unit(random);
      const float skip = unit(random), look = unit(random), tall = unit(random);
      const glm::vec2 local(gx + 6.0f * (unit(random) - 0.5f), gz + 6.0f * (unit(random) - 0.5f));
      if (std::abs(local.x) < kYardHalfWidth + 35.0f && local.y > -40.0f &&
          local.y < kYardFar + 25.0f)
        continue;
      // Beyond the city's streets the land may already lean towards a junction's level.
      if (glm::length(local - glm::vec2(0, 100)) > 400.0f || glm::length(local) > kCityStreets ||
          skip < 0.18f)
        continue;
      const glm::vec3 base = f.at(local.x, local.y);
      if (build.ground.distanceToRoad(base.x, base.z) < 0.75f * std::max(width, depth) + 10.0f)
        continue;
      const float closeness = 1.0f - glm::length(local - glm::vec2(0, 100)) / 400.0f;
      // The look has a generator of its own, so the plots stay where they are whatever it draws.
      std::mt19937 looks(static_cast<std::uint32_t>(look * 4.0e9f));
      // Taller towards the centre, with the odd tower among the blocks.
      const float landmark = unit(looks) < 0.06f ? 8.0f : 0.0f;
      const int floors = 2 + int((3.0f + 9.0f * closeness) * tall + landmark * closeness);
      addCityBuilding(meshes, base, f.heading, {width, depth}, floors, looks);
    }
  }
}

void addLamps(const CityFrame& f, RegionMeshes& meshes) {
  const StreetLamp lamp{8.0f, 1.6f, false};
  for (const float side : {-1.0f, 1.0f}) {
    for (float z = kYardNear + 10.0f; z < kYardFar; z += 36.0f) {
      // The arm reaches in over the yard.
      addStreetLamp(meshes, f.at(side * (kYardHalfWidth - 1.0f), z),
                    f.heading + (side > 0.0f ? 180.0f : 0.0f), lamp);
    }
  }
}

// The repair hall beside the job point, and the job point itself: a pad the truck drives onto,
// with its trigger box, shown and hidden on its own.
void addRepairAndJobs(Build& build, lh::GameObject& region, const CityFrame& f,
                      const World::City& city) {
  lh::MeshData hall;
  const glm::vec3 side = f.turn * glm::vec3(-1, 0, 0);
  const glm::vec3 hallBase =
      glm::vec3(city.jobPoint.center.x, f.level, city.jobPoint.center.z) + side * 44.0f;
  addBlock(hall, hallBase - glm::vec3(0, 0.3f, 0), {18.0f, 9.3f, 28.0f}, city.jobPoint.yaw,
           rgb(222, 222, 216));
  addBlock(hall, hallBase + glm::vec3(0, 7.2f, 0), {18.4f, 1.2f, 28.4f}, city.jobPoint.yaw,
           rgb(196, 40, 36));
  addBlock(hall, hallBase - side * 9.0f, {0.3f, 6.0f, 10.0f}, city.jobPoint.yaw, rgb(60, 62, 66));
  lh::GameObject& repair = meshObject(build, region, city.name + "Repair", layers::Buildings,
                                      Part::Buildings, std::move(hall), true);

  lh::GameObject& jobs = zoneObject(repair, "Jobs", city.jobPoint, f.level, "JobPoint");
  lh::addRegisteredComponent(jobs, "OpenJobList");
  lh::MeshData pad;
  addBlock(pad, {0, -0.5f * city.jobPoint.size.y + 0.01f, 0},
           {city.jobPoint.size.x - 1, 0.05f, city.jobPoint.size.z - 1}, 0, rgb(250, 150, 30));
  addBlock(pad, {0.5f * city.jobPoint.size.x - 0.5f, -0.5f * city.jobPoint.size.y, 0},
           {0.25f, 4.0f, 0.25f}, 0, rgb(90, 90, 90));
  addBlock(pad, {0.5f * city.jobPoint.size.x - 0.5f, -0.5f * city.jobPoint.size.y + 3.2f, 0},
           {0.2f, 1.6f, 2.6f}, 0, rgb(250, 150, 30));
  meshObject(build, jobs, "Marker", lh::layers::Default, Part::Buildings, std::move(pad), false);
}

}  // namespace

void addCities(Build& build) {
  lh::GameObject& cities = child(*build.result.map, "Cities");
  const std::vector<World::City>& all = build.world.cities();
  auto frameOf = [&build](const World::City& city) {
    return CityFrame{city.position, glm::angleAxis(glm::radians(city.heading), glm::vec3(0, 1, 0)),
                     city.heading,
                     build.ground.roadLevel(city.position.x, city.position.z) + kRoadLift};
  };
  // A city's streets and blocks come from its own description and seed: a few cities' meshes
  // are made side by side, then made into their objects in turn.
  lh::makeInBatches<RegionMeshes>(
      all.size(),
      [&](std::size_t i) {
        const CityFrame frame = frameOf(all[i]);
        RegionMeshes meshes;
        addYard(frame, all[i], meshes);
        addBlocks(build, frame, meshes, 9173u + 31u * static_cast<std::uint32_t>(i));
        addLamps(frame, meshes);
        return meshes;
      },
      [&](std::size_t i, RegionMeshes meshes) {
        lh::GameObject& region = child(cities, all[i].name);
        addRepairAndJobs(build, region, frameOf(all[i]), all[i]);
        emitRegion(build, region, meshes);
        build.result.regions.push_back(&region);
      });
}

}  // namespace detail

}  // namespace lh::world
