/*
 * Registers the damage component by name, with isTrailer as the one field declared for it.
 */
#include "truck/damage/DamageComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "truck/damage/TruckDamage.h"

namespace lh::truck {

void registerTruckDamageComponents() {
  lh::ComponentRegistry::instance()
      .add<TruckDamage>("TruckDamage")
      .field("isTrailer", &TruckDamage::isTrailer);
}

}  // namespace lh::truck
