// Cruise control of the cab buttons: the "CC" button holds the speed the truck had when it was
// pressed through the throttle the on-screen controls pass on, corrected every longWait; a
// refused press or a cancel flashes the button red for shortWait.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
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

// Corrections come every shortWait from engaging until the speed has held for a few of them in a
// row, then every longWait; a first throttle that was far off is caught before the truck runs
// away, and a steady cruise is left alone.
lh::Routine DashboardButtons::CheckCC() {
  constexpr int kSteadyChecks = 4;
  float lastSpeed = carController ? carController->speed : 0;
  double lastTime = lh::Time::timeAsDouble();
  int steady = 0;
  while (true) {
    MobileButtons* controls = mobileButtons();
    const double now = lh::Time::timeAsDouble();
    if (carController && controls && now > lastTime) {
      const float speed = carController->speed;
      const float throttle = controls->ccInput;
      controls->ccInput =
          cruiseThrottle(throttle, speed, lastSpeed, ccSpeed, float(now - lastTime));
      steady = controls->ccInput == throttle ? steady + 1 : 0;
      lastSpeed = speed;
      lastTime = now;
    }
    co_await lh::waitSeconds(steady >= kSteadyChecks ? longWait : shortWait);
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
