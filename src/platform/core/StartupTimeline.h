#pragma once
// Where the way to the first frame goes: the start-up marks the end of each phase (window and
// context, shaders, content, world, first frame) and the report names each phase's share. Times
// count from the kernel's start of the process, so loading the program's libraries is counted too.
#include <string>
#include <string_view>
#include <vector>

namespace lh::startup {

struct Phase {
  std::string name;
  double milliseconds = 0;     // how long the phase took
  double cpuMilliseconds = 0;  // of it, the time the marking thread ran: on a busy machine the
                               // rest went to other programs (or to threads it waited for)
};

// Milliseconds since the process started (the start itself is known to one clock tick, 10 ms).
double millisecondsSinceProcessStart();

// Ends the phase that ran since the previous mark (or since the process started) under `name`.
// Marks after finish() are ignored: later scenes are not start-up.
void endPhase(std::string_view name);

// Closes the timeline: the first frame is on screen. Returns false when it was already closed.
bool finish();
bool finished();

// The phases so far, in order, and their sum.
std::vector<Phase> phases();
double total();

// "start-up 870 ms (cpu 610): process 25/20, window and context 140/90, ..." (whole
// milliseconds, wall clock / the marking thread's cpu time).
std::string summary();

// Back to an empty, open timeline (tests and benchmarks that start more than once).
void reset();

}  // namespace lh::startup
