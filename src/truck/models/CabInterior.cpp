// The cab as the driver sees it from the seat: dashboard, instrument binnacle, steering wheel,
// the frames of the windscreen and the door windows, the roof edge, seats and bunk, the mirrors
// with their cameras, and the wipers and rain on the glass. Shown by the cab view only.
#include <cmath>

#include "truck/models/TruckParts.h"

namespace lh::truck {

namespace {

const glm::vec4 kPlastic{0.55f, 0.56f, 0.6f, 1}, kFabric{0.35f, 0.36f, 0.42f, 1},
    kDark{0.15f, 0.15f, 0.17f, 1}, kPillar{0.3f, 0.31f, 0.34f, 1};

// Where the steering wheel's hub sits and how far its plane leans back from upright: a truck's
// wheel lies flatter than a car's, close to the driver's chest, its rim top at belt height.
constexpr float kWheelTilt = 40.0f;
glm::vec3 wheelHub(const TruckDesign& d) { return {-0.55f, d.beltY - 0.1f, d.frontZ - 0.95f}; }
glm::vec3 clusterCentre(const TruckDesign& d) { return {-0.55f, d.beltY + 0.03f, d.frontZ - 0.5f}; }

void addShell(const TruckDesign& d, const TruckFrame& f, std::vector<Part>& parts) {
  const float inner = d.width - 0.16f, ceiling = f.roofTop - 0.1f;
  parts.push_back(
      boxAt({inner, 0.04f, d.depth - 0.2f}, {0, d.floorY + 0.12f, d.frontZ - d.depth / 2}, kDark));
  parts.push_back(boxAt({inner, 0.04f, d.depth - 0.25f},
                        {0, ceiling, d.frontZ - d.depth / 2 - 0.05f}, kPlastic));
  parts.push_back(boxAt({inner, ceiling - d.floorY, 0.04f},
                        {0, (ceiling + d.floorY) / 2, f.cabRear + 0.08f}, kFabric));
  for (float side : {-1.0f, 1.0f}) {
    // Seats and the bunk behind them.
    parts.push_back(
        boxAt({0.55f, 0.14f, 0.55f}, {side * 0.55f, d.floorY + 0.55f, d.frontZ - 1.3f}, kFabric));
    parts.push_back(boxAt({0.55f, 0.75f, 0.14f}, {side * 0.55f, d.floorY + 0.98f, d.frontZ - 1.6f},
                          kFabric, {-10, 0, 0}));
  }
  parts.push_back(boxAt({inner, 0.2f, 0.6f}, {0, d.floorY + 0.55f, f.cabRear + 0.4f}, kFabric));
}

void addDashboard(const TruckDesign& d, std::vector<Part>& parts) {
  const float inner = d.width - 0.16f, belt = d.beltY, front = d.frontZ - 0.08f;
  // The top under the windscreen, its padded edge toward the cab, and the lower face with the
  // centre console; the driver's side steps down under the binnacle.
  parts.push_back(boxAt({inner, 0.06f, 0.42f}, {0, belt - 0.03f, front - 0.21f}, kDark));
  parts.push_back(
      roundAt({inner - 0.9f, 0.1f, 0.16f}, 0.04f, {0.45f, belt - 0.06f, front - 0.46f}, kPlastic));
  parts.push_back(boxAt({inner, 0.5f, 0.36f}, {0, belt - 0.34f, front - 0.4f}, kPlastic));
  parts.push_back(boxAt({0.45f, 0.3f, 0.04f}, {0.1f, belt - 0.3f, front - 0.6f}, kDark));
  // The binnacle: a hood over the cluster and its cheeks, so the dials sit in shade by day.
  const glm::vec3 cluster = clusterCentre(d);
  parts.push_back(roundAt({0.54f, 0.03f, 0.15f}, 0.012f, cluster + glm::vec3(0, 0.12f, 0.01f),
                          kDark, {-6, 0, 0}));
  for (float side : {-1.0f, 1.0f})
    parts.push_back(boxAt({0.03f, 0.24f, 0.2f}, cluster + glm::vec3(side * 0.255f, 0.0f, 0.02f),
                          kDark, {20, 0, 0}));
  parts.push_back(
      boxAt({0.54f, 0.26f, 0.06f}, cluster + glm::vec3(0, 0, 0.08f), kDark, {20, 0, 0}));
  // The steering column, from the hub down into the dashboard.
  const glm::vec3 hub = wheelHub(d);
  const float a = glm::radians(kWheelTilt);
  parts.push_back(Part{cylinder(0.045f, 0.5f, "z", 10),
                       hub + glm::vec3(0, -std::sin(a), std::cos(a)) * 0.27f,
                       {kWheelTilt, 0, 0},
                       kDark});
}

// Pillars, door window frames and the roof edge, which frame the road as a real cab does.
void addFrames(const TruckDesign& d, const TruckFrame& f, std::vector<Part>& parts) {
  const float inner = d.width - 0.16f, belt = d.beltY, top = f.top, h = top - belt;
  const float x = inner / 2 - 0.04f, tilt = rakeAngle(d, f);
  const float doorFront = d.frontZ - d.rake * 0.6f - 0.12f, doorRear = doorFront - 1.02f;
  for (float side : {-1.0f, 1.0f}) {
    // A-pillar along the windscreen's edge, leaning back with it.
    parts.push_back(boxAt({0.13f, h + 0.05f, 0.12f},
                          {side * (x - 0.03f), belt + h / 2, d.frontZ - 0.07f - d.rake / 2},
                          kPillar, {-tilt, 0, 0}));
    // B-pillar behind the door window, the window's top rail and its sill.
    parts.push_back(boxAt({0.07f, h, 0.14f}, {side * x, belt + h / 2, doorRear - 0.07f}, kPillar));
    parts.push_back(boxAt({0.08f, 0.1f, doorFront - doorRear + 0.1f},
                          {side * x, top - 0.05f, (doorFront + doorRear) / 2}, kPillar));
    parts.push_back(boxAt({0.1f, 0.06f, doorFront - doorRear},
                          {side * (x - 0.01f), belt + 0.01f, (doorFront + doorRear) / 2}, kDark));
    // The door's inner panel with its armrest, and the closed wall behind the door.
    parts.push_back(boxAt({0.05f, belt - d.floorY, doorFront - doorRear + 0.2f},
                          {side * (inner / 2), (belt + d.floorY) / 2, (doorFront + doorRear) / 2},
                          kPlastic));
    parts.push_back(boxAt({0.09f, 0.06f, 0.5f},
                          {side * (inner / 2 - 0.06f), belt - 0.28f, doorRear + 0.45f}, kDark));
    const float wallLength = doorRear - 0.14f - f.cabRear;
    parts.push_back(
        boxAt({0.05f, f.roofTop - 0.1f - d.floorY, wallLength},
              {side * (inner / 2), (f.roofTop - 0.1f + d.floorY) / 2, f.cabRear + wallLength / 2},
              kFabric));
  }
  // The header over the windscreen, the sun visor in front of the driver, and over a high roof
  // the wall up to the ceiling.
  const float headerZ = d.frontZ - d.rake - 0.1f;
  parts.push_back(boxAt({inner, 0.14f, 0.16f}, {0, top - 0.05f, headerZ}, kPillar));
  parts.push_back(
      boxAt({0.7f, 0.015f, 0.24f}, {-0.5f, top - 0.14f, headerZ - 0.16f}, kPlastic, {-12, 0, 0}));
  if (f.roofTop > top + 0.05f) {
    parts.push_back(boxAt({inner, f.roofTop - top, 0.05f},
                          {0, (f.roofTop + top) / 2 - 0.05f, headerZ + 0.02f}, kPlastic));
  }
}

Entry steeringWheel(const TruckDesign& d) {
  const Json rim{{"shape", "wheel"},
                 {"radius", 0.24},
                 {"width", 0.035},
                 {"shoulder", 0.012},
                 {"rimRadius", 0.205},
                 {"treadBlocks", 0},
                 {"treadDepth", 0.0},
                 {"segments", 24},
                 {"spokes", 3},
                 {"hubRadius", 0.06},
                 {"tyreColor", color({0.1f, 0.1f, 0.11f, 1})},
                 {"rimColor", color({0.3f, 0.3f, 0.32f, 1})},
                 {"rotation", vec({0, 90, 0})}};
  // The horn pad over the hub.
  const Part pad{cylinder(0.075f, 0.04f, "z", 14), {0, 0, -0.01f}, {}, {0.12f, 0.12f, 0.13f, 1}};
  Entry wheel("Wheel");
  wheel.at(wheelHub(d), {kWheelTilt, 0, 0})
      .mesh(group({Part{rim, {}, {}, glm::vec4(1), false}, pad}), {"TruckSteeringWheel"})
      .component(componentOf("CabSteeringWheel"));
  return wheel;
}

Entry mirrorInside(const std::string& name, const TruckDesign& d, float side) {
  Entry mirror(name);
  mirror.at(mirrorCentre(d, side));
  const float yaw = mirrorYaw(side);
  mirror.child(Entry("Housing").mesh(group(mirrorHousing(side)), {"TruckTrim"}));
  // The glass lies in the housing's recess, facing the driver; the mirror loop shows the
  // camera's picture on it.
  const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  mirror.child(Entry("Glass")
                   .at(turn * kMirrorGlassAt, {0, yaw, 0})
                   .mesh(group({boxAt(kMirrorGlassSize, {0, 0, 0}, glm::vec4(1))}),
                         {"TruckMirrorGlass"}, false));
  Json camera = componentOf("Camera");
  // Rendered on demand by the mirror loop, never by the frame.
  camera["enabled"] = false;
  camera["fieldOfView"] = 32.0;
  camera["nearClipPlane"] = 0.5;
  camera["farClipPlane"] = 400.0;
  camera["clearFlags"] = "Sky";
  mirror.child(Entry("Camera")
                   .at({0, 0, -0.12f}, {2, 180 - side * 6, 0})
                   .component(camera)
                   .component(componentOf("MirrorCamera")));
  return mirror;
}

}  // namespace

glm::vec3 eyePoint(const TruckDesign& d) { return {-0.55f, d.floorY + 1.45f, d.frontZ - 1.55f}; }

Entry cabInterior(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  addShell(d, f, parts);
  addDashboard(d, parts);
  addFrames(d, f, parts);
  Entry interior("Interior");
  interior.shown(false);  // shown by the cab view only
  interior.child(Entry("Interior").mesh(group(parts), {"TruckInterior"}));
  interior.child(steeringWheel(d));
  // The cluster faces the driver's eye over the top of the wheel.
  const glm::vec3 cluster = clusterCentre(d), eye = eyePoint(d);
  const float tilt = glm::degrees(std::atan2(eye.y - cluster.y, cluster.z - eye.z));
  interior.child(cabGauges(cluster, tilt));
  Entry mirror("Mirror");
  mirror.child(mirrorInside("Sag", d, 1.0f));
  mirror.child(mirrorInside("Sol", d, -1.0f));
  interior.child(mirror);
  interior.child(cabWipers(d, f));
  return interior;
}

}  // namespace lh::truck
