#include "app/DriveValues.h"

#include <glm/geometric.hpp>

#include <cstdio>
#include <functional>
#include <map>

#include "drive/TrailerCoupling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Scalar.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"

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

std::optional<std::string> truckValue(
    const std::function<std::string(const VehicleController&)>& read) {
  const VehicleController* truck = truck::findPlayerVehicle(Engine::instance().scene());
  if (!truck) return std::nullopt;
  return read(*truck);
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
      {"CouplingDistance", [] { return couplingValue(false); }},
      {"CouplingAngle", [] { return couplingValue(true); }},
      {"SpeedNeedle", [] { return needleTurn("UI/DashBoard/RPM/Speedo/KmhNeedle"); }},
      {"RevNeedle", [] { return needleTurn("UI/DashBoard/RPM/Stretch/Centre/RpmNeedle"); }},
      {"TrailerAtSpawn", trailerAtSpawn},
      {"RouteOnMinimap", routeOnMinimap},
  };
  const auto it = values.find(name);
  return it == values.end() ? std::nullopt : it->second();
}

}  // namespace lh::app
