/*
 * Judges how well a trailer stands in a parking spot and shows it on the parking panel. Trigger
 * events drive it: entering arms the check, each stay measures angle and distance, and leaving
 * disarms it. A good enough position fills the slider and hands over to AutoPark. lastMenu
 * remembers the mode on show so that repeated stay events do not set the panel again.
 */
#include "jobs/ParkSpot.h"

#include "jobs/JobFunctions.h"
#include "jobs/ParkingPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace lh::jobs {

namespace {

// Squared distance (m^2) at which the quality falls to 0; a trailer within 5 % of it is parked.
constexpr float kZeroQuality = 170.0f;
constexpr float kParkedQuality = 95.0f;
constexpr float kWrongWayAngle = 120.0f;

float yawOf(const lh::GameObject& object) {
  return lh::math::toEuler(object.transform().rotation()).y;
}

// The signed difference of two yaws, in -180..180.
float yawDifference(float from, float to) {
  // fmod keeps the sign, so the result can lie up to 360 either way and needs one correction: from
  // 350 to 10 gives -340, then 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

// The tag is looked for on the collider's parent, not on the collider's own object.
bool isTrailerCollider(const lh::Collider& collider) {
  const lh::GameObject* parent = collider.gameObject().parent();
  return parent && parent->compareTag("Trailer");
}

ParkingMeasure measureParking(float spotYaw, glm::vec3 spotPosition, float trailerYaw,
                              glm::vec3 trailerPosition) {
  // The trailer has to face roughly against the spot's own direction: with the spot at 0, a
  // trailer at 180 passes and one at 90 is "wrong".
  if (std::abs(yawDifference(spotYaw, trailerYaw)) <= kWrongWayAngle) return {"wrong", 0, false};
  const glm::vec3 apart = trailerPosition - spotPosition;
  // The quality falls with the square of the distance, height included: 2.9 m gives about 95.05
  // and counts as parked, 3 m gives about 94.7 and does not. Beyond about 13 m it is negative.
  const float perc = 100 - glm::dot(apart, apart) / kZeroQuality * 100;
  return {"slider", perc, perc >= kParkedQuality};
}

void ParkSpot::start() {
  if (lh::GameObject* panel = lh::find(kParkingPanel)) {
    if (lh::GameObject* bar = panel->find("Bg/Slider")) slider = bar->getComponent<lh::Slider>();
  }
  if (lh::GameObject* ui = lh::find("UI")) {
    if (lh::GameObject* done = ui->find("JobDone")) jf = done->getComponent<JobFunctions>();
  }
  if (slider) slider->setValue(0.1f);
}

void ParkSpot::onTriggerEnter(lh::Collider& other) {
  if (isTrailerCollider(other)) entered = true;
}

void ParkSpot::onTriggerExit(lh::Collider& other) {
  if (!isTrailerCollider(other)) return;
  entered = false;
  ShowParkUi("button");
  // Forgetting the mode makes the next visit set the panel again, even if it starts in the same
  // mode.
  lastMenu.clear();
}

void ParkSpot::onTriggerStay(lh::Collider& other) {
  if (!entered || !isTrailerCollider(other)) return;
  const lh::GameObject& trailer = other.gameObject();
  const ParkingMeasure measure = measureParking(yawOf(gameObject()), transform().position(),
                                                yawOf(trailer), trailer.transform().position());
  if (measure.mode == "slider") {
    perc = measure.perc;
    if (slider) slider->setValue(measure.parked ? 1.0f : perc / 100);
    if (measure.parked) {
      // Disarmed before the handover, so later stay events do not call AutoPark again; the trailer
      // has to enter anew.
      entered = false;
      if (jf) jf->AutoPark(false);
      return;
    }
  }
  showMode(measure.mode);
}

void ParkSpot::showMode(const std::string& mode) {
  if (mode == lastMenu) return;
  ShowParkUi(mode);
  lastMenu = mode;
}

}  // namespace lh::jobs
