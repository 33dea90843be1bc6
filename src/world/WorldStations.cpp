// The look of the fuel and repair stations beside the motorways: a lay-by, and for fuel a
// canopy over a pump island with a shop behind it, for repairs a workshop hall with its doors
// open to the lay-by. A tall sign stands before each station, facing the oncoming drivers, with
// a pump or a spanner on red or blue, so a driver can tell from afar which service is ahead. All
// of it joins the region's merged meshes: a station costs no draw call of its own.
#include "platform/content/MeshShapes.h"
#include "world/WorldBuilding.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace lh::world {

namespace detail {
namespace {

const glm::vec4 kLayBy = rgb(72, 72, 76);
const glm::vec4 kWhite = rgb(240, 238, 232);
const glm::vec4 kFuelRed = rgb(200, 40, 36);
const glm::vec4 kRepairBlue = rgb(40, 86, 170);
const glm::vec4 kPole = rgb(120, 124, 130);
const glm::vec4 kKerb = rgb(178, 176, 168);
const glm::vec4 kDoor = rgb(60, 62, 66);

constexpr float kLayByLength = 90.0f;
constexpr float kSignAhead = 55.0f;  // metres before the station's middle, along the traffic
constexpr float kSignHeight = 11.0f;

// A station's own frame: x away from the road, y up, z along the traffic of its carriageway.
struct StationFrame {
  glm::vec3 origin;  // the middle of the lay-by, on the road surface
  float yaw;         // of the traffic's direction

  glm::vec3 point(float x, float y, float z) const {
    return glm::vec3(placement(origin, yaw) * glm::vec4(x, y, z, 1.0f));
  }
  // A box standing on (x, y, z).
  void block(lh::MeshData& mesh, glm::vec3 at, glm::vec3 size, const glm::vec4& color) const {
    addBlock(mesh, point(at.x, at.y, at.z), size, yaw, color);
  }
  // A box centred on (x, y, z), turned by `roll` degrees in the x-y plane (a sign's face).
  void tilted(lh::MeshData& mesh, glm::vec3 at, glm::vec2 size, float roll,
              const glm::vec4& color) const {
    static const lh::MeshData unit = lh::buildBox({});
    glm::mat4 m = placement(point(at.x, at.y, at.z), yaw);
    m = glm::rotate(m, glm::radians(roll), glm::vec3(0, 0, 1));
    appendTinted(mesh, unit, glm::scale(m, glm::vec3(size, 0.12f)), color);
  }
};

StationFrame frameOf(const Build& build, const World::Station& station) {
  const lh::Spline& curve = build.world.spline(*build.world.road(station.road));
  glm::vec3 traffic = curve.tangentAt(station.relative);
  traffic.y = 0.0f;
  // Traffic keeps right: a station on the left of the road's direction serves the other way.
  if (!station.rightSide) traffic = -traffic;
  return {build.ground.onRoad(station.pose.position),
          glm::degrees(std::atan2(traffic.x, traffic.z))};
}

// A white pump, its display and its hose, `size` metres tall, centred at height y on the face z.
void pumpPictogram(const StationFrame& f, lh::MeshData& mesh, float y, float z, float size) {
  const float k = size / 1.7f;
  f.tilted(mesh, {-0.25f * k, y, z}, glm::vec2(1.2f, 1.7f) * k, 0, kWhite);
  f.tilted(mesh, {-0.25f * k, y + 0.35f * k, z - 0.02f}, glm::vec2(0.8f, 0.45f) * k, 0, kFuelRed);
  f.tilted(mesh, {0.55f * k, y + 0.1f * k, z}, glm::vec2(0.16f, 1.3f) * k, 0, kWhite);
  f.tilted(mesh, {0.45f * k, y + 0.8f * k, z}, glm::vec2(0.4f, 0.16f) * k, 0, kWhite);
}

// A white spanner across the face, `size` metres corner to corner: a handle and an open jaw at
// each end.
void spannerPictogram(const StationFrame& f, lh::MeshData& mesh, float y, float z, float size) {
  const float k = size / 2.2f;
  f.tilted(mesh, {0, y, z}, glm::vec2(0.32f, 2.0f) * k, -45, kWhite);
  for (const float end : {-1.0f, 1.0f}) {
    const glm::vec2 tip = glm::vec2(end * 0.78f, end * 0.78f);
    for (const float jaw : {-1.0f, 1.0f}) {
      const glm::vec2 across = glm::vec2(jaw * 0.22f, -jaw * 0.22f);
      const glm::vec2 at = (tip + across + glm::vec2(end * 0.12f, end * 0.12f)) * k;
      f.tilted(mesh, {at.x, y + at.y, z}, glm::vec2(0.2f, 0.55f) * k, -45, kWhite);
    }
  }
}

// The sign before the station: a pole and a board facing the drivers coming up to it, large
// enough to read its pictogram from 150 m.
void addSign(const StationFrame& f, lh::MeshData& mesh, bool repair) {
  const float z = -kSignAhead;
  f.block(mesh, {6.0f, 0, z}, {0.6f, kSignHeight, 0.6f}, kPole);
  const float boardY = kSignHeight + 2.4f;
  f.tilted(mesh, {6.0f, boardY, z}, {6.0f, 5.0f}, 0, repair ? kRepairBlue : kFuelRed);
  f.tilted(mesh, {6.0f, boardY, z + 0.03f}, {6.4f, 5.4f}, 0, kWhite);  // the frame, behind
  const float face = z - 0.1f;
  const StationFrame board{f.point(6.0f, 0, 0), f.yaw};
  if (repair) {
    spannerPictogram(board, mesh, boardY, face, 3.8f);
  } else {
    pumpPictogram(board, mesh, boardY, face, 3.6f);
  }
}

void addFuelStation(const StationFrame& f, lh::MeshData& mesh) {
  // The island the trucks pull up beside, with two pumps; the lane through stays clear.
  f.block(mesh, {4.2f, 0, 0}, {1.4f, 0.2f, 16.0f}, kKerb);
  for (const float z : {-4.5f, 4.5f}) {
    f.block(mesh, {4.2f, 0.2f, z}, {0.9f, 1.9f, 1.3f}, kWhite);
    f.block(mesh, {4.2f, 1.4f, z}, {0.95f, 0.5f, 1.35f}, kFuelRed);
  }
  // A canopy on two columns of the island, reaching over the lane.
  for (const float z : {-7.0f, 7.0f}) f.block(mesh, {4.2f, 0.2f, z}, {0.5f, 5.6f, 0.5f}, kKerb);
  f.block(mesh, {2.0f, 5.8f, 0}, {11.0f, 0.6f, 18.0f}, kWhite);
  f.block(mesh, {2.0f, 6.1f, 0}, {11.2f, 0.5f, 18.2f}, kFuelRed);
  // The shop behind the island.
  f.block(mesh, {13.0f, 0, 0}, {8.0f, 4.0f, 14.0f}, kWhite);
  f.block(mesh, {13.0f, 4.0f, 0}, {8.2f, 0.5f, 14.2f}, kFuelRed);
  f.block(mesh, {8.95f, 0.3f, 0}, {0.1f, 2.2f, 6.0f}, kDoor);
}

void addRepairStation(const StationFrame& f, lh::MeshData& mesh) {
  f.block(mesh, {14.0f, 0, 0}, {14.0f, 7.0f, 20.0f}, rgb(214, 214, 208));
  f.block(mesh, {14.0f, 6.0f, 0}, {14.3f, 1.0f, 20.3f}, kRepairBlue);
  // Two open bays towards the lay-by.
  for (const float z : {-5.0f, 5.0f}) f.block(mesh, {6.9f, 0, z}, {0.3f, 5.0f, 7.0f}, kDoor);
}

}  // namespace

void addStations(Build& build) {
  for (const World::Station& station : build.world.stations()) {
    const StationFrame f = frameOf(build, station);
    RegionMeshes& meshes = build.regions.at(f.origin);
    for (Part part : {Part::Roads, Part::RoadSurface}) {
      f.block(meshes[part], {1.0f, -0.09f, 0}, {14.0f, 0.1f, kLayByLength}, kLayBy);
    }
    const bool repair = station.Type == "Repair";
    if (repair) {
      addRepairStation(f, meshes[Part::Buildings]);
    } else {
      addFuelStation(f, meshes[Part::Buildings]);
    }
    addSign(f, meshes[Part::Buildings], repair);
  }
}

}  // namespace detail

}  // namespace lh::world
