#pragma once
// Moving a truck in one step, as road assistance does: its bodies stopped, the truck put at its
// new place with its cab back at rest on the chassis.
#include "jobs/RescuePlaces.h"

namespace lh {
class GameObject;
}  // namespace lh

namespace lh::jobs {

// Stops the truck and its cab, puts the truck at `place` with the cab at rest, wakes them.
void moveTruck(lh::GameObject& truck, const RescuePlace& place);

}  // namespace lh::jobs
