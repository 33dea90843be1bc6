#pragma once
// Accessory models and the holder objects that seat them on each truck.
//
// The placement tables (Custom::TopItemsPos and its twins) give each accessory's local pose
// under its slot's holder, per truck. We choose each truck's holder pose so that item 1 of the
// slot lands, unrotated and at the truck's size, on an anchor point of that truck (the roof's
// front edge, the front at headlamp height, the bumper). Every other item's own model then
// undoes, once for all trucks, how its table rows differ from item 1's, so all items of a slot
// sit on the same anchor.
#include "state/Custom.h"
#include "truck/models/ModelJson.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <span>
#include <string>

namespace lh::truck {

enum class Slot { Top, Middle, Bottom };

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

const char* slotName(Slot slot);
// The slot's table (TopItemsPos, MiddleItemsPos or BottomItemsPos).
std::span<const state::Custom::UpgradePos> slotRows(Slot slot);
// Rotation of a table row's angles in the game's Euler order.
glm::quat eulerRotation(glm::vec3 degrees);

// The holder's local pose on `truck` that puts item 1 at `anchor` with the size factor
// `size` (1 = the accessory as modelled, for a 2.45 m cab).
Pose holderPose(Slot slot, const std::string& truck, glm::vec3 anchor, float size);

// Resource files of every accessory: path ("Truck/Upgrade/Top/1") to entry.
std::map<std::string, Json> accessoryResources();

}  // namespace lh::truck
