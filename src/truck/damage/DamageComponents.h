#pragma once

namespace lh::truck {

// Makes TruckDamage known to loading, copying and scene listings (the trucks' resources carry
// it; the driving scene adds it to a spawned trailer by this name).
void registerTruckDamageComponents();

}  // namespace lh::truck
