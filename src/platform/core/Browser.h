#pragma once
// What running in a web browser changes for the app, as functions that do the plain thing on
// every other platform. The browser owns the frame: a page may not block, so the loop becomes
// the browser's frame callback and a scripted session hands it a frame between its own.
#include <functional>
#include <string>

namespace lh::browser {

// Whether this build runs in a browser (the web build).
bool isBrowser();

// Calls `frame` once a frame until it returns false: in a plain loop, or in a browser once per
// animation frame, returning only when the loop has ended.
void runFrames(const std::function<bool()>& frame);

// Lets the browser show what was drawn and take its events before the caller goes on (nothing
// outside a browser).
void yieldFrame();

// Whether the page runs on a phone or tablet, a touch screen being its main pointer (never
// outside a browser).
bool isPhone();

}  // namespace lh::browser
