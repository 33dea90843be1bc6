#pragma once

namespace lh::truck {

// Makes the driving controls and the dashboard known to loading, copying and scene listings:
// MobileButtons, SteeringWheel, DashboardInputs, DashboardButtons and CabButton. Also lets the
// player's truck announce itself to the dashboard when it is enabled.
void registerTruckControlsComponents();

}  // namespace lh::truck
