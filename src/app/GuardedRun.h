#pragma once
// The last catch of a run: whatever escapes the game is logged with what it was, and the
// process ends with exit code 1 instead of terminating with no word.
#include <functional>

namespace lh::app {

// Runs `body` and returns its exit code, or 1 after logging an exception it let out.
int guardedRun(const std::function<int()>& body);

}  // namespace lh::app
