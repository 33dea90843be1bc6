// Cruise control of the cab buttons: the "CC" button holds the speed the truck had when it was
// pressed through the throttle the on-screen controls pass on, corrected every longWait; a
// refused press or a cancel flashes the button red for shortWait.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/CruiseRegulation.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/MobileButtons.h"

namespace lh::truck {

namespace {

constexpr float kCruiseAbove = 60;  // km/h

}  // namespace

MobileButtons* DashboardButtons::mobileButtons() const {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* controls = scene ? scene->find("UI/Controls") : nullptr;
  return controls ? controls->getComponent<MobileButtons>() : nullptr;
}

lh::UiImage* DashboardButtons::ccImage() const {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* image = scene ? scene->find("UI/Controls/CC/CC") : nullptr;
  return image ? image->getComponent<lh::UiImage>() : nullptr;
}

void DashboardButtons::cruiseControl() {
  if (carController && carController->speed > kCruiseAbove) {
    carController->isCCOn = !carController->isCCOn;
    if (carController->isCCOn) {
      engageCruiseControl();
      return;
    }
  }
  CancelCC(true);
}

void DashboardButtons::engageCruiseControl() {
  ccSpeed = carController->speed;
  // A press right after a cancel engages for good: the pending end of the red flash would
  // switch it off again behind the player's back.
  stopRoutine("_CancelCC");
  setColor(ccImage(), kButtonActive);
  if (MobileButtons* controls = mobileButtons())
    controls->ccInput = carController->speed / carController->maxspeed;
  stopRoutine("CheckCC");
  startRoutine(CheckCC(), "CheckCC");
}

lh::Routine DashboardButtons::CheckCC() {
  float lastSpeed = carController ? carController->speed : 0;
  while (true) {
    MobileButtons* controls = mobileButtons();
    if (carController && controls) {
      const float speed = carController->speed;
      controls->ccInput = cruiseThrottle(controls->ccInput, speed, lastSpeed, ccSpeed);
      lastSpeed = speed;
    }
    co_await lh::waitSeconds(longWait);
  }
}

void DashboardButtons::CancelCC(bool warn) {
  const bool engaged = carController && carController->isCCOn;
  if (!warn && !engaged) return;
  if (carController) carController->isCCOn = false;
  setColor(ccImage(), kButtonRefused);
  stopRoutine("_CancelCC");
  startRoutine(_CancelCC(), "_CancelCC");
  stopRoutine("CheckCC");
}

lh::Routine DashboardButtons::_CancelCC() {
  co_await lh::waitSeconds(shortWait);
  setColor(ccImage(), kButtonInactive);
  if (carController) carController->isCCOn = false;
}

}  // namespace lh::truck
