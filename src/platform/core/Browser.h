#pragma once
// What running in a web browser changes for the app, as functions that do the plain thing on
// every other platform. The browser owns the frame: a page may not block, so the loop becomes
// the browser's frame callback.
#include <functional>

namespace lh::browser {

// Whether this build runs in a browser (the web build).
bool isBrowser();

// Calls `frame` once a frame until it returns false: in a plain loop, or in a browser once per
// animation frame. In a browser it never returns (the page runs the frames): `frame` keeps
// nothing of its callers' stack but copies, and its callers' objects are never destroyed.
void runFrames(const std::function<bool()>& frame);

// Whether the page runs on a phone or tablet, a touch screen being its main pointer (never
// outside a browser).
bool isPhone();

}  // namespace lh::browser
