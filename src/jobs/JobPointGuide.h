#pragma once
// Shows a newcomer the work: while no job is held, the guidance arrow "Truck/Arrow" points at the
// nearest city job point and a line on the minimap ("Line", a child on the minimap's layer) runs
// from the truck towards it. Once a job is taken the arrow is the trailer's and the route's
// again, and the line goes.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

namespace lh::jobs {

class JobPointGuide : public lh::Component {
 public:
  float arrivedWithin = 15;  // metres from the job point where the guidance ends

  void start() override;

  // The job point of the nine cities nearest to `place`, or null.
  static lh::GameObject* nearestJobPoint(glm::vec3 place);

 private:
  lh::Routine guide();
  void pointAt(lh::GameObject& truck, lh::GameObject& point);
  void stopGuiding();

  lh::Ref<lh::GameObject> target_;  // the job point the arrow points at, while guiding
};

}  // namespace lh::jobs
