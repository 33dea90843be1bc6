#pragma once
// Runs the game with parsed options; returns the process exit code.
#include "app/CommandLine.h"

namespace lh::app {

int run(const Options& options);

}  // namespace lh::app
