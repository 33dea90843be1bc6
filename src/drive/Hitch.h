#pragma once
// Hitching a trailer to a truck: the one placement and joint that the couple button, the start of
// a drive with a coupled trailer and road assistance share, so the three can never disagree on
// where a coupled trailer stands.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lh {
class GameObject;
}  // namespace lh

namespace lh::drive {

// Where the trailer's object stands when it faces `trailerRotation` (its yaw alone counts) with
// its king pin ("Static/ConnectPoint" in the trailer's frame) on the truck's fifth wheel (the
// world position of the truck's "Static/ConnectPoint"; the truck's own position without one).
glm::vec3 hitchedTrailerPosition(const lh::GameObject& truck, const lh::GameObject& trailer,
                                 const glm::quat& trailerRotation);

// Hitches `trailer` (the object of a VehicleTrailer) to `truck` (the object of the truck's
// VehicleController, or an object above it): the trailer is turned to `trailerRotation`, put at
// hitchedTrailerPosition, made dynamic and jointed at the fifth wheel, and both bodies are calmed
// (stopped, put to sleep, woken) so the move does not fling them. Returns false when either side
// lacks its vehicle component or its body has not joined the physics world yet; the trailer is
// then placed but not jointed, and a later call completes it.
bool hitchTrailer(lh::GameObject& truck, lh::GameObject& trailer, const glm::quat& trailerRotation);

}  // namespace lh::drive
