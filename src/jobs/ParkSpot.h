#pragma once
// The marked parking bay at the destination, a copy of the resource "ParkSpot" placed at the
// city's "ParkPoint" while the job runs. While the trailer stands inside it measures, every
// physics step, how well the trailer is parked, shows it on the parking panel, and completes
// the job once the trailer stands close enough to the bay's centre, facing the right way.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

#include <string>

namespace lh {
class Slider;
}  // namespace lh

namespace lh::jobs {

class JobFunctions;

// The measure of one physics step: the panel's mode and, in the "slider" mode, the quality.
struct ParkingMeasure {
  std::string mode;  // "wrong" or "slider"
  float perc = 0;    // 100 at the bay's centre, 95 at a squared distance of 8.5, 0 at 170
  bool parked = false;
};

// A trailer counts as facing the right way when its yaw is more than 120 degrees from the bay's
// (the bay's yaw points at its entrance).
ParkingMeasure measureParking(float spotYaw, glm::vec3 spotPosition, float trailerYaw,
                              glm::vec3 trailerPosition);

class ParkSpot : public lh::Component {
 public:
  bool entered = false;
  float perc = 0;
  lh::Ref<lh::Slider> slider;
  lh::Ref<JobFunctions> jf;
  std::string lastMenu;

  void start() override;
  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerStay(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;

 private:
  void showMode(const std::string& mode);
};

// The collider belongs to a trailer: its parent is tagged "Trailer".
bool isTrailerCollider(const lh::Collider& collider);

}  // namespace lh::jobs
