#include "app/DriveValues.h"

#include <cstdio>
#include <functional>
#include <map>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Scalar.h"
#include "platform/vehicle/VehicleController.h"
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

// Metres between the truck's fifth wheel and the coupled trailer's king pin: about 0 while the
// rig is hitched.
std::optional<std::string> hitchGap() {
  const Scene& scene = Engine::instance().scene();
  const VehicleController* truck = truck::findPlayerVehicle(scene);
  const GameObject* trailer = truck::coupledTrailer(scene);
  const GameObject* fifthWheel = truck ? truck->gameObject().find("Static/ConnectPoint") : nullptr;
  const GameObject* kingPin = trailer ? trailer->find("Static/ConnectPoint") : nullptr;
  if (!fifthWheel || !kingPin) return std::nullopt;
  return number(glm::distance(fifthWheel->transform().position(), kingPin->transform().position()));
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
      {"SpeedNeedle", [] { return needleTurn("UI/DashBoard/RPM/Speedo/KmhNeedle"); }},
      {"RevNeedle", [] { return needleTurn("UI/DashBoard/RPM/Stretch/Centre/RpmNeedle"); }},
      {"HitchGap", hitchGap},
  };
  const auto it = values.find(name);
  return it == values.end() ? std::nullopt : it->second();
}

}  // namespace lh::app
