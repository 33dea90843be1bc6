/*
 * Shows and hides a map region as the player's truck crosses the zone. The region and whether it
 * is a city are worked out from the zone's name on each call, so renaming a zone changes what it
 * switches. The two flags keep a repeated enter or exit, as from a truck with several colliders,
 * from switching the region again.
 */
#include "world/LoadMap.h"

#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsComponents.h"
#include "state/Custom.h"
#include "state/Prefs.h"

namespace lh::world {

bool isPlayerCollider(const lh::Collider& collider) {
  const lh::GameObject& object = collider.gameObject();
  return object.compareTag("Player") || (object.parent() && object.parent()->compareTag("Player"));
}

std::string LoadMap::regionName() const {
  std::string name = gameObject().name();
  for (std::size_t at; (at = name.find("Load")) != std::string::npos;) name.erase(at, 4);
  return name;
}

bool LoadMap::isCity() const { return state::Custom::cityFromName(regionName()).has_value(); }

// A zone "LoadX" leads to "Map/Cities/X" when X is a known city, otherwise to "Map/X".
lh::GameObject* LoadMap::region() const {
  return lh::find(std::string("Map/") + (isCity() ? "Cities/" : "") + regionName());
}

void LoadMap::onTriggerEnter(lh::Collider& other) {
  if (!isPlayerCollider(other)) return;
  if (!isins) {
    if (lh::GameObject* shown = region()) {
      shown->setActive(true);
      if (isCity()) {
        const std::string city = regionName();
        if (lh::GameObject* jobs = shown->find(city + "Repair/Jobs"))
          jobs->setActive(state::Prefs::Job::JobID() == 0);
      }
    }
    lh::resources::releaseUnused();
  }
  isins = true;
  isunl = false;
}

void LoadMap::onTriggerExit(lh::Collider& other) {
  if (!isPlayerCollider(other)) return;
  if (!isunl) {
    if (lh::GameObject* hidden = region()) hidden->setActive(false);
  }
  isins = false;
  isunl = true;
}

}  // namespace lh::world
