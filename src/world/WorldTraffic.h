#pragma once
// The world's roads as the traffic's lanes, and the driver that can take the player's wheel for
// scripted sessions and demos: the lanes follow the motorways' cross-section and the road
// surface, and an autodriven truck keeps to its job's route where the roads offer it.
#include "platform/traffic/LaneNetwork.h"
#include "world/World.h"
#include "world/WorldGround.h"

#include <optional>
#include <string>
#include <vector>

namespace lh::world {

// Two lanes each way on every road, cut short where roads meet, at the road surface's height.
LaneNetwork trafficLanes(const World& world, const WorldGround& ground);

// The roads from the held job's pickup city to its destination, in driving order; empty without
// a job or when its cities are not in the world.
std::vector<RoadEdgeId> jobRoads(const World& world);

// The player's truck is driven for `seconds` of game time by a traffic driver (along the held
// job's route where it can), or, with no value, handed back. False when there is no truck, no
// traffic or no lane under the truck.
bool autodrive(std::optional<double> seconds);

// The traffic's health for a scripted session: "Traffic overlaps = 0" and the like.
std::vector<std::string> trafficReport();

}  // namespace lh::world
