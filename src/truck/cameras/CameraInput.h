#pragma once
// What the driving views share: where their input comes from and how they find scene objects.
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/Input.h"

namespace lh {
class GameObject;
class HoldButton;
}  // namespace lh

namespace lh::truck {

// Whether the views read the mouse instead of touches (a desktop development run). Off by
// default: on the desktop the left mouse button already arrives as touch 0.
bool& developmentEnvironment();

// The touch moved this frame (a finger that only rests gives no orbit).
bool movedThisFrame(const lh::Touch& touch);
// True when the area exists and some finger (or the mouse) presses it.
bool held(const lh::HoldButton* area);
// An object of the scene `self` lives in, by path from the top; null when missing.
lh::GameObject* sceneObject(const lh::GameObject& self, std::string_view path);

}  // namespace lh::truck
