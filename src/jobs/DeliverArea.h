#pragma once
// A city's delivery zone "Areas/DeliverAreas/<city>": the truck arriving at the job's
// destination with its trailer coupled is offered automatic parking on the parking panel; the
// truck leaving the pickup without its trailer is shown the way back to it by the arrow.
#include "platform/core/Component.h"

namespace lh::jobs {

class DeliverArea : public lh::Component {
 public:
  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;
};

// The collider is the driven truck's: its parent is tagged "Player" and a VehicleController
// sits on it or above it.
bool isTruckCollider(const lh::Collider& collider);

}  // namespace lh::jobs
