/*
 * Turns the rain effect off when the player's collider enters the zone and on again when it
 * leaves; other colliders are ignored.
 */
#include "jobs/TunnelEnterExit.h"

#include "jobs/TunnelEnterExitLinks.h"
#include "world/LoadMap.h"

namespace lh::jobs {

void TunnelEnterExit::onTriggerEnter(lh::Collider& other) {
  if (world::isPlayerCollider(other)) TunnelEnterExitLinks::current().rainEffectEnabled(false);
}

void TunnelEnterExit::onTriggerExit(lh::Collider& other) {
  if (world::isPlayerCollider(other)) TunnelEnterExitLinks::current().rainEffectEnabled(true);
}

}  // namespace lh::jobs
