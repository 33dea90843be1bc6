#pragma once
// Values of the drive under way that a scripted session prints beside the saved ones: the
// player's truck (speed, revolutions, position) and the angles the dashboard's own needles
// show, so a session can check the gauges against the truck.
#include <optional>
#include <string>

namespace lh::app {

// "TruckSpeed" -> "54.2" (km/h), "TruckRevs", "TruckPosition" -> "(1.5, 0, 20)",
// "TruckHeadlights" -> "off", "dipped" or "main beam", "CentreLineGap" -> metres across the
// ground from the truck to the nearest motorway's centre line (the central reservation's middle),
// "CouplingDistance" (metres from the fifth wheel to the trailer's king pin), "CouplingAngle"
// (degrees the trailer is turned from the truck), "SpeedNeedle" and "RevNeedle" -> the needle's
// turn in degrees; "CabSpeedNeedle" and "CabRevNeedle" likewise for the cab's own cluster and
// "CabWheelTurn" -> degrees the cab's steering wheel is turned clockwise, while the cab is shown;
// "TruckSteer" -> degrees the front wheels are turned (right positive); "TrailerAtSpawn" and
// "RouteOnMinimap" -> "true" or "false" for the held job's trailer at its pickup spot and its route
// shown; "HitchGap" -> metres between the fifth wheel and a coupled trailer's king pin; "OnRoute"
// -> "off", "standing" or "driving" for the truck against the held job's route (see there);
// "Reflections" -> "on" once lit surfaces reflect the captured surroundings, else "off"; empty
// for another name or when the scene has no such truck, trailer, route or needle.
std::optional<std::string> driveValueText(const std::string& name);

}  // namespace lh::app
