/*
 * Runs the coupling help once per frame. Each update first checks that a job's trailer is waiting,
 * then that truck and trailer are known, then measures their offsets and shows or hides the panel.
 * The shown_ flag carries the last result to the next frame, which lets the arrow be aimed on
 * appearing rather than constantly.
 */
#include "jobs/CouplingGuide.h"

#include "drive/DrivingScene.h"
#include "drive/TrailerCoupling.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"

#include <cmath>
#include <cstdio>

namespace lh::jobs {

namespace {

const char* shade(bool good) { return good ? "#4CFF4C" : "#FFFFFF"; }

}  // namespace

std::string CouplingGuide::guideText(float distance, float angle) {
  char line[160];
  // Colours are chosen from the exact values and the text is rounded: 3.24 m at -4.6 degrees reads
  // "3.2 m" and "5", the sign being dropped.
  std::snprintf(line, sizeof line,
                "<color=%s>King pin %.1f m</color>\r\n<color=%s>Angle %.0f\xC2\xB0</color>",
                shade(distance <= drive::kCouplingReach), distance,
                shade(std::abs(angle) <= drive::kCouplingAngle), std::abs(angle));
  return line;
}

void CouplingGuide::awake() {
  // References already set are kept; the search fills in missing ones.
  if (!panel) panel = gameObject().find("Panel");
  if (!text) {
    if (lh::GameObject* label = gameObject().find("Panel/Text"))
      text = label->getComponent<lh::Text>();
  }
  show(false);
}

// The trailer and truck are looked up only while missing: a search of the scene every frame
// would cost more than the guide itself.
bool CouplingGuide::findRig() {
  lh::Scene& scene = lh::Engine::instance().scene();
  if (!trailer_) trailer_ = scene.findWithTag("Trailer");
  if (!truck_) {
    for (lh::VehicleController* vehicle : scene.findObjectsOfType<lh::VehicleController>()) {
      if (!vehicle->AIController) truck_ = vehicle;
    }
  }
  return trailer_ && truck_;
}

void CouplingGuide::update() {
  const bool waiting = state::Prefs::Job::JobID() != 0 && !state::Prefs::IsTrailerContacted();
  // The job test comes first, so without a waiting trailer the scene is not searched.
  if (!waiting || !findRig()) return show(false);
  const drive::CouplingOffsets offsets = drive::couplingOffsets(truck_->gameObject(), *trailer_);
  const bool near = offsets.distance <= range;
  // Must be tested before show(near) updates shown_. Leaving the range and coming back aims the
  // arrow again.
  if (near && !shown_) {
    lh::GameObject* kingPin = trailer_->find("Static/ConnectPoint");
    drive::pointGuideArrow(kingPin ? *kingPin : *trailer_,
                           truck_->gameObject().find("Chassis/Head"));
  }
  show(near);
  if (near && text) text->text = guideText(offsets.distance, offsets.angle);
}

void CouplingGuide::show(bool shown) {
  shown_ = shown;
  if (panel && panel->activeSelf() != shown) panel->setActive(shown);
}

}  // namespace lh::jobs
