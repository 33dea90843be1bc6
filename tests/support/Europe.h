#pragma once
// The game's real world description, loaded once for every test of the world that reads it.
#include "world/World.h"

namespace lh::world {

// The world of assets/world/europe.json; a failed load fails the test that asked and returns an
// empty world, so the remaining checks fail on it instead of crashing.
const World& europe();

}  // namespace lh::world
