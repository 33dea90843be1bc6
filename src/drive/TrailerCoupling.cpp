/*
 * Couples in two stages: measure and refuse, then hitch and tell everyone. The tests and the hitch
 * itself come first, and each can end the attempt before any flag, lamp or saved state is touched.
 * After a successful hitch the markers are hidden, the route and lamps follow, the coupling is
 * saved, and the controls are refreshed last, when the new trailer and saved state are in place.
 */
#include "drive/TrailerCoupling.h"

#include "drive/DrivingScene.h"
#include "drive/Hitch.h"
#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Angles.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/DashboardInputs.h"
#include "truck/controls/MobileButtons.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace lh::drive {

namespace {

// A vehicle without the marker is measured from its own origin, so the distance is then between
// different points of the vehicle.
glm::vec3 connectPoint(const lh::GameObject& vehicle) {
  const lh::GameObject* point = vehicle.find("Static/ConnectPoint");
  return point ? point->transform().position() : vehicle.transform().position();
}

float yawOf(const lh::GameObject& object) {
  const glm::vec3 forward = object.transform().forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

void hideCouplingParts(lh::GameObject& truck, lh::GameObject& trailer) {
  setShownAt(lh::find("UI/Controls"), "ConnectTrailer", false);
  setShownAt(&truck, "Static", false);
  setShownAt(&trailer, "Static", false);
  if (lh::GameObject* arrow = lh::find("Truck/Arrow")) arrow->setActive(false);
}

// A trailer coupled at night or while reversing lights up as the truck is lit already.
void matchLamps(const lh::VehicleController& controller, lh::GameObject& trailer) {
  if (controller.lowBeamHeadLightsOn || controller.highBeamHeadLightsOn) {
    setShownAt(&trailer, "Chassis/Lights/Brake", true);
    setShownAt(&trailer, "Chassis/Lights/Markers", true);
  }
  if (controller.direction != 1) setShownAt(&trailer, "Chassis/Lights/Reverse", true);
}

void refreshPartsThatHoldTheTrailer(truck::DashboardButtons& buttons, lh::GameObject& trailer) {
  buttons.SetButtons();
  if (lh::GameObject* controls = lh::find("UI/Controls")) {
    if (auto* mobile = controls->getComponent<truck::MobileButtons>()) mobile->SetController();
  }
  if (lh::GameObject* dashboard = lh::find("UI/DashBoard")) {
    if (auto* inputs = dashboard->getComponent<truck::DashboardInputs>()) inputs->SetLabels();
  }
  InitLinks::current().setTrailer(&trailer);
}

}  // namespace

// Height is dropped, so a difference in ride height does not count against the reach. The raw
// angle lies between -360 and 360, so one correction is enough: a trailer at 170 and a truck at
// -170 give 340, which becomes -20.
CouplingOffsets couplingOffsets(const lh::GameObject& truck, const lh::GameObject& trailer) {
  glm::vec3 apart = connectPoint(trailer) - connectPoint(truck);
  apart.y = 0;
  float angle = std::fmod(yawOf(trailer) - yawOf(truck), 360.0f);
  if (angle > 180) angle -= 360;
  if (angle < -180) angle += 360;
  return {glm::length(apart), angle};
}

// Both limits are inclusive and the angle counts the same to either side: 2.0 m at -30 degrees
// still couples, 2.0 m at -31 does not.
bool withinCouplingReach(const CouplingOffsets& offsets) {
  return offsets.distance <= kCouplingReach && std::abs(offsets.angle) <= kCouplingAngle;
}

bool coupleTrailer(truck::DashboardButtons& buttons) {
  lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer");
  lh::VehicleController* controller = buttons.carController.get();
  // The saved flag also stops a second press from hitching a trailer that is already on.
  if (!trailer || !controller || state::Prefs::IsTrailerContacted()) return false;
  lh::GameObject& truck = controller->gameObject();
  if (!withinCouplingReach(couplingOffsets(truck, *trailer))) return false;
  if (!hitchTrailer(truck, *trailer, trailer->transform().rotation())) return false;
  // Set before the refresh below, which calls SetButtons on this same object.
  buttons.trailer = trailer;
  hideCouplingParts(truck, *trailer);
  Init* init = Init::current();
  // The scene's Init is optional here: without it the coupling still completes, only the route and
  // its trailer flag are left out.
  if (init) {
    init->isTrailer = true;
    init->SetNavigation(false, true);
  }
  matchLamps(*controller, *trailer);
  state::Prefs::IsTrailerContacted(true);
  refreshPartsThatHoldTheTrailer(buttons, *trailer);
  return true;
}

}  // namespace lh::drive
