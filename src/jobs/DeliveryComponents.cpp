/*
 * Enters four delivery components into the one component registry, pairing each type, and the
 * members listed for it, with a string name. Those strings are separate from the C++ identifiers,
 * so renaming a member in code leaves the name that content refers to unchanged as long as the
 * string stays.
 */
#include "jobs/DeliveryComponents.h"

#include "jobs/CouplingGuide.h"
#include "jobs/DeliverArea.h"
#include "jobs/JobFunctions.h"
#include "jobs/ParkSpot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace lh::jobs {

void registerDeliveryComponents() {
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registry.add<DeliverArea>("DeliverArea");
  registry.add<ParkSpot>("ParkSpot")
      .field("entered", &ParkSpot::entered)
      .field("perc", &ParkSpot::perc)
      .field("slider", &ParkSpot::slider)
      .field("jf", &ParkSpot::jf)
      .field("lastMenu", &ParkSpot::lastMenu);
  // The two clock values lastRealTime and time are not entered, since update() rewrites both on
  // every call, nor is the private continueX_, which bindButtons() reads from the layout.
  registry.add<JobFunctions>("JobFunctions")
      .field("ring", &JobFunctions::ring)
      .field("xpText", &JobFunctions::xpText)
      .field("xp", &JobFunctions::xp)
      .field("xp2lvl", &JobFunctions::xp2lvl)
      .field("startAnimate", &JobFunctions::startAnimate)
      .field("lvlRaised", &JobFunctions::lvlRaised)
      .field("xpToLevelUp", &JobFunctions::xpToLevelUp)
      .field("lvlBefore", &JobFunctions::lvlBefore)
      .field("xpBefore", &JobFunctions::xpBefore)
      .field("isProfileImgSet", &JobFunctions::isProfileImgSet)
      .field("totalRew", &JobFunctions::totalRew)
      .field("doubled", &JobFunctions::doubled);
  registry.add<CouplingGuide>("CouplingGuide")
      .field("range", &CouplingGuide::range)
      .field("panel", &CouplingGuide::panel)
      .field("text", &CouplingGuide::text);
}

}  // namespace lh::jobs
