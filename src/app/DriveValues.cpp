#include "app/DriveValues.h"

#include "drive/Init.h"
#include "drive/TrailerCoupling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Scalar.h"
#include "platform/render/RenderSystem.h"
#include "platform/splines/SplineComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/cameras/CabSteeringWheel.h"
#include "truck/controls/ControlParts.h"
#include "world/NavigationPath.h"
#include "world/WorldBuilder.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>

namespace lh::app {

namespace {

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", double(value));
  return text;
}

// The needles as the dashboard's content places them, whatever the gauges hold on to.
std::optional<std::string> needleTurn(const char* path) {
  const GameObject* needle = Engine::instance().scene().find(path);
  if (!needle) return std::nullopt;
  return number(math::repeat(needle->transform().localEulerAngles().z, 360));
}

// The driving scene's truck, also while a traffic driver has it (it then counts as computer
// driven, so a search for the player's vehicle would miss it).
const VehicleController* drivenTruck() {
  const drive::Init* init = drive::Init::current();
  if (const VehicleController* truck = init ? init->vehicle() : nullptr) return truck;
  return truck::findPlayerVehicle(Engine::instance().scene());
}

std::optional<std::string> truckValue(
    const std::function<std::string(const VehicleController&)>& read) {
  const VehicleController* truck = drivenTruck();
  if (!truck) return std::nullopt;
  return read(*truck);
}

// A needle of the cab's own cluster, while the cab is shown.
std::optional<std::string> cabNeedleTurn(const char* needle) {
  const VehicleController* truck = truck::findPlayerVehicle(Engine::instance().scene());
  const GameObject* cluster =
      truck ? truck->gameObject().find("Chassis/Head/Interior/Canvas") : nullptr;
  const GameObject* object = cluster ? cluster->find(needle) : nullptr;
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  return number(math::repeat(object->transform().localEulerAngles().z, 360));
}

// Degrees the cab's steering wheel is turned, clockwise as the driver sees it.
std::optional<std::string> cabWheelTurn() {
  const VehicleController* truck = truck::findPlayerVehicle(Engine::instance().scene());
  const GameObject* wheel =
      truck ? truck->gameObject().find("Chassis/Head/Interior/Wheel") : nullptr;
  const auto* turner = wheel ? wheel->getComponent<truck::CabSteeringWheel>() : nullptr;
  if (!turner || !wheel->activeInHierarchy()) return std::nullopt;
  return number(turner->turn());
}

// Whether the held job's trailer stands within a metre of its pickup's trailer spot.
std::optional<std::string> trailerAtSpawn() {
  const Scene& scene = Engine::instance().scene();
  const GameObject* trailer = scene.findWithTag("Trailer");
  const GameObject* spot =
      scene.find("Areas/SpawnPoints/" + state::Prefs::Job::From() + "/TrailerSpawn");
  if (!trailer || !spot) return std::string("false");
  const glm::vec3 apart = trailer->transform().position() - spot->transform().position();
  return std::string(glm::length(apart) < 1.0f ? "true" : "false");
}

// Whether lit surfaces reflect the captured surroundings yet (the cube map is captured a face a
// frame after the drive's first frame).
std::optional<std::string> reflectionsShown() {
  RenderSystem* system = RenderSystem::current();
  if (!system) return std::nullopt;
  return std::string(system->renderer().settings().reflectionCubeMap ? "on" : "off");
}

// Whether the held job's route is shown, on the minimap's layer, with pieces to draw.
std::optional<std::string> routeOnMinimap() {
  const GameObject* route = Engine::instance().scene().find("NavigationPath");
  const bool drawn = route && route->activeInHierarchy() && route->childCount() > 0;
  return std::string(drawn ? "true" : "false");
}

// How far the truck is from coupling the trailer tagged "Trailer" (see couplingOffsets).
std::optional<std::string> couplingValue(bool angle) {
  const GameObject* trailer = Engine::instance().scene().findWithTag("Trailer");
  if (!trailer) return std::nullopt;
  return truckValue([&](const VehicleController& t) {
    const drive::CouplingOffsets offsets = drive::couplingOffsets(t.gameObject(), *trailer);
    return number(angle ? offsets.angle : offsets.distance);
  });
}

// Metres between the truck's fifth wheel and the coupled trailer's king pin: about 0 while the
// rig is hitched.
std::optional<std::string> hitchGap() {
  const Scene& scene = Engine::instance().scene();
  const VehicleController* truck = drivenTruck();
  const GameObject* trailer = truck::coupledTrailer(scene);
  const GameObject* fifthWheel = truck ? truck->gameObject().find("Static/ConnectPoint") : nullptr;
  const GameObject* kingPin = trailer ? trailer->find("Static/ConnectPoint") : nullptr;
  if (!fifthWheel || !kingPin) return std::nullopt;
  return number(glm::distance(fifthWheel->transform().position(), kingPin->transform().position()));
}

// The truck against the held job's route: "off" unless it is on the route's carriageway
// (within 6 m of the nearest piece's line, measured across the ground) heading within 30 degrees
// of the way the piece is driven; there "driving" from 10 km/h, else "standing". The driven
// truck is the driving scene's, also while a traffic driver has it.
std::optional<std::string> onRoute() {
  const Scene& scene = Engine::instance().scene();
  const VehicleController* truck = drivenTruck();
  const GameObject* route = scene.find("NavigationPath");
  if (!truck || !route) return std::nullopt;
  const glm::vec3 at = truck->gameObject().transform().position();
  const glm::vec3 heading = truck->gameObject().transform().rotation() * glm::vec3(0, 0, 1);
  float nearest = 1e9f;
  bool along = false;
  for (const auto& piece : route->children()) {
    const auto* path = piece->getComponent<SplinePath>();
    if (!path || path->length() <= 0) continue;
    const float u = path->relativePositionOfNearestWorldPoint(at);
    const glm::vec3 gap = path->worldPositionAt(u) - at;
    const float across = glm::length(glm::vec2(gap.x, gap.z));
    if (across >= nearest) continue;
    nearest = across;
    const float way = world::drivenAgainstItsPoints(*piece) ? -1.0f : 1.0f;
    along = glm::dot(glm::normalize(path->worldTangentAt(u) * way), heading) >
            std::cos(glm::radians(30.0f));
  }
  if (nearest >= 6 || !along) return "off";
  return truck->speed >= 10 ? "driving" : "standing";
}

// Metres across the ground from the truck to the nearest motorway's centre line, the middle of
// its central reservation.
std::optional<std::string> centreLineGap() {
  const world::WorldBuilder* builder = world::WorldBuilder::current();
  const world::World* world = builder ? builder->world() : nullptr;
  if (!world || world->roads().empty()) return std::nullopt;
  return truckValue([&](const VehicleController& t) {
    const glm::vec3 at = t.gameObject().transform().position();
    float nearest = std::numeric_limits<float>::max();
    for (const world::World::Road& road : world->roads()) {
      const glm::vec3 gap = world->spline(road).nearest(at).position - at;
      nearest = std::min(nearest, glm::length(glm::vec2(gap.x, gap.z)));
    }
    return number(nearest);
  });
}

// The truck's headlights as the player would tell them: "off", "dipped" or "main beam", read
// from the switch and the lamps together, so a switch on over dark lamps does not pass for lit.
std::string headlights(const VehicleController& truck) {
  const GameObject* lamps = truck.gameObject().find("Chassis/Lights/HeadLight");
  const bool lit = lamps && lamps->activeSelf();
  if (!truck.lowBeamHeadLightsOn) return lit ? "lit while switched off" : "off";
  if (!lit) return "dark while switched on";
  return truck.highBeamHeadLightsOn ? "main beam" : "dipped";
}

// Which way the main camera looks along the truck, on the ground plane: "ahead" within 45
// degrees of the truck's heading, "back" within 45 degrees of the opposite, else "aside".
std::optional<std::string> cameraFacing() {
  const GameObject* camera = Engine::instance().scene().findWithTag("MainCamera");
  if (!camera) return std::nullopt;
  return truckValue([camera](const VehicleController& t) -> std::string {
    glm::vec3 look = camera->transform().forward(), heading = t.gameObject().transform().forward();
    look.y = heading.y = 0.0f;
    if (glm::length(look) < 1e-4f || glm::length(heading) < 1e-4f) return "aside";
    const float along = glm::dot(glm::normalize(look), glm::normalize(heading));
    if (along > 0.7071f) return "ahead";
    return along < -0.7071f ? "back" : "aside";
  });
}

}  // namespace

std::optional<std::string> driveValueText(const std::string& name) {
  using Reader = std::function<std::optional<std::string>()>;
  static const std::map<std::string, Reader> values = {
      {"TruckSpeed",
       [] { return truckValue([](const VehicleController& t) { return number(t.speed); }); }},
      {"TruckRevs",
       [] { return truckValue([](const VehicleController& t) { return number(t.engineRPM); }); }},
      {"TruckPosition",
       [] {
         return truckValue([](const VehicleController& t) {
           const glm::vec3 p = t.gameObject().transform().position();
           return "(" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + ")";
         });
       }},
      {"TruckHeadlights", [] { return truckValue(headlights); }},
      {"CentreLineGap", centreLineGap},
      {"CameraFacing", cameraFacing},
      {"CouplingDistance", [] { return couplingValue(false); }},
      {"Reflections", reflectionsShown},
      {"CouplingAngle", [] { return couplingValue(true); }},
      {"SpeedNeedle", [] { return needleTurn("UI/DashBoard/RPM/Speedo/KmhNeedle"); }},
      {"RevNeedle", [] { return needleTurn("UI/DashBoard/RPM/Stretch/Centre/RpmNeedle"); }},
      {"CabSpeedNeedle", [] { return cabNeedleTurn("KmhNeedle"); }},
      {"CabRevNeedle", [] { return cabNeedleTurn("RpmNeedle"); }},
      {"CabWheelTurn", cabWheelTurn},
      {"TruckSteer",
       [] {
         return truckValue([](const VehicleController& t) { return number(t.steerAngleNow()); });
       }},
      {"TrailerAtSpawn", trailerAtSpawn},
      {"RouteOnMinimap", routeOnMinimap},
      {"HitchGap", hitchGap},
      {"OnRoute", onRoute},
  };
  const auto it = values.find(name);
  return it == values.end() ? std::nullopt : it->second();
}

}  // namespace lh::app
