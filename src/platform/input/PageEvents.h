#pragma once
// The phone's tilt as a web page learns it: the device-orientation angles (beta: front to back,
// gamma: left to right, in degrees) and the screen's rotation, turned into the direction of
// gravity that Input::acceleration reports (in g, screen axes: x right, y up, z out of the screen;
// flat on a table is (0, 0, -1)).
#include <glm/vec3.hpp>

#include <functional>

namespace lh {

// `screenAngle` is the screen's rotation from the phone's natural (portrait) way up, in degrees
// counter-clockwise (90: landscape with the phone's top to the left).
glm::vec3 gravityFromOrientation(float beta, float gamma, float screenAngle);

// Starts feeding Input with the page's device orientation, and calls `hidden` inside the page's
// visibility change (true: hidden). Nothing happens outside a browser.
void listenToPage(std::function<void(bool hidden)> hidden);
void stopListeningToPage();

}  // namespace lh
