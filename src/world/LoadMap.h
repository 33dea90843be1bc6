#pragma once
// A map-region zone: the region it is named after (zone name without "Load") is shown from the
// truck's entry into the zone until it leaves it. A city's region also shows its job point,
// unless a job runs.
#include "platform/core/Component.h"

#include <string>

namespace lh::world {

class LoadMap : public lh::Component {
 public:
  bool isins = false;  // the truck is inside
  bool isunl = false;  // the truck has left and the region was switched off

  // The region object under "Map" this zone switches (null when the scene has none).
  lh::GameObject* region() const;

  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;

 private:
  std::string regionName() const;
  bool isCity() const;
};

// Whether a collider belongs to the player's truck: it or its parent carries the tag "Player".
bool isPlayerCollider(const lh::Collider& collider);

}  // namespace lh::world
