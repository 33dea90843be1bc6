#pragma once
// The game's real world description, read once a run for every test and benchmark that reads it.
#include "world/World.h"

namespace lh::world {

// The world of assets/world/europe.json. A file that does not load ends the run with its
// message: every check made after it would only fail on an empty world.
const World& europe();

}  // namespace lh::world
