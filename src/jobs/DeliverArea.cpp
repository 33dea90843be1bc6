/*
 * Reacts to the driven truck entering and leaving a delivery zone. Entering hides the arrow and,
 * at the job's destination with the trailer coupled, opens the parking panel with its button wired
 * to AutoPark. Leaving undoes that offer if coupled, or aims the arrow at the trailer if the truck
 * leaves the pickup without it. The zone's object name is compared with the job's city names, so
 * the two must match exactly.
 */
#include "jobs/DeliverArea.h"

#include "drive/DrivingScene.h"
#include "jobs/JobFunctions.h"
#include "jobs/ParkingPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiAnimation.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"

namespace lh::jobs {

namespace {

lh::Button* autoParkButton() {
  lh::GameObject* panel = lh::find(kParkingPanel);
  lh::GameObject* button = panel ? panel->find("Bg/Button") : nullptr;
  return button ? button->getComponent<lh::Button>() : nullptr;
}

void setArrowShown(bool shown) {
  if (lh::GameObject* arrow = lh::find("Truck/Arrow")) arrow->setActive(shown);
}

void offerAutomaticParking() {
  lh::GameObject* panel = lh::find(kParkingPanel);
  if (!panel) return;
  panel->setActive(true);
  ShowParkUi("button");
  if (auto* animation = panel->getComponent<lh::UiAnimation>()) animation->play();
  lh::Button* button = autoParkButton();
  lh::GameObject* done = lh::find("UI/JobDone");
  JobFunctions* jobDone = done ? done->getComponent<JobFunctions>() : nullptr;
  if (!button || !jobDone) return;
  // Old listeners go first: several truck colliders, or a second visit, can run this again, and
  // one press would otherwise start parking more than once.
  button->onClick.removeAllListeners();
  button->onClick.addListener(*jobDone, [jobDone] { jobDone->AutoPark(true); });
}

}  // namespace

bool isTruckCollider(const lh::Collider& collider) {
  const lh::GameObject* parent = collider.gameObject().parent();
  // The tag is looked for on the direct parent alone, so a collider nested deeper does not count,
  // while the controller may sit at any height above.
  return parent && parent->compareTag("Player") &&
         collider.gameObject().getComponentInParent<lh::VehicleController>() != nullptr;
}

void DeliverArea::onTriggerEnter(lh::Collider& other) {
  if (!isTruckCollider(other)) return;
  // Hidden in any delivery zone, even without a job, because this precedes the job checks.
  setArrowShown(false);
  if (state::Prefs::Job::JobID() == 0) return;
  if (gameObject().name() != state::Prefs::Job::To() || !state::Prefs::IsTrailerContacted()) return;
  offerAutomaticParking();
}

void DeliverArea::onTriggerExit(lh::Collider& other) {
  if (!isTruckCollider(other) || state::Prefs::Job::JobID() == 0) return;
  const bool coupled = state::Prefs::IsTrailerContacted();
  // Applies to the pickup zone alone; leaving other zones uncoupled changes nothing.
  if (!coupled && gameObject().name() == state::Prefs::Job::From()) {
    auto* vehicle = other.gameObject().getComponentInParent<lh::VehicleController>();
    lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer");
    if (vehicle && trailer)
      drive::pointGuideArrow(*trailer, vehicle->gameObject().find("Chassis/Head"));
  } else if (coupled) {
    // No destination check is needed: closing a panel that was not open does no harm. The
    // listeners are dropped too, so the button cannot start parking from outside the zone.
    if (lh::GameObject* panel = lh::find(kParkingPanel)) panel->setActive(false);
    if (lh::Button* button = autoParkButton()) button->onClick.removeAllListeners();
  }
}

}  // namespace lh::jobs
