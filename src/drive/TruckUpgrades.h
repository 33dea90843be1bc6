#pragma once
// The driven truck's paint and accessories from the saved state of the current truck: the cab's
// shared material and the body's material get the paint's detail texture ("Grey": none), and
// each accessory slot holds the saved accessory, placed by the placement tables. Both the
// driving scene and the welcome screen's display truck dress their truck with this.
#include "platform/core/GameObject.h"

namespace lh::drive {

void applyTruckUpgrades(lh::GameObject& truck);

}  // namespace lh::drive
