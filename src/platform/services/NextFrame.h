#pragma once
// Work handed to the next frame: the services answer later, never from inside the call that
// asked (as SDK answers do), and never re-entrantly.
#include <functional>

namespace lh {

// Runs `work` at the start of the next frame; work still waiting when the scene unloads is
// dropped with it.
void runNextFrame(std::function<void()> work);

}  // namespace lh
