#pragma once

namespace lh::truck {

// Makes RepairAndGas known to loading, copying and scene listings (the world builder puts it on
// the station zones by this name).
void registerStationComponents();

}  // namespace lh::truck
