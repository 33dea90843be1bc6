/*
 * Splits the time from process start to finish() into named phases. A single Timeline, built while
 * the program loads, holds the clock origin and the previous mark; endPhase() records the wall and
 * CPU time since that mark and moves it. After finish(), marks are dropped until reset() reopens
 * the timeline. One mutex guards the phases and marks, and readers work on a copy.
 */
#include "platform/core/StartupTimeline.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include <time.h>
#include <unistd.h>

namespace lh::startup {

namespace {

using Clock = std::chrono::steady_clock;

// How long the process had run before this library's static data was set up: the dynamic
// loader's work. Read from the kernel's start time (clock ticks since boot); 0 where unknown.
double millisecondsBeforeStaticInit() {
  FILE* stat = std::fopen("/proc/self/stat", "r");
  if (!stat) return 0;
  char text[1024] = {};
  const std::size_t length = std::fread(text, 1, sizeof text - 1, stat);
  std::fclose(stat);
  text[length] = '\0';
  // The command name may hold spaces and parentheses: fields are counted after its last ')'.
  const char* field = std::strrchr(text, ')');
  unsigned long long startTicks = 0;
  // The + 2 skips the parenthesis and the space; 19 fields are then passed over to reach the start
  // time, field 22 of the line.
  if (!field || std::sscanf(field + 2,
                            "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                            "%*d %*d %llu",
                            &startTicks) != 1)
    return 0;
  // The boot clock includes time spent suspended, as the kernel's start ticks do.
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double nowMs = double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) * 1e-6;
  // At 100 ticks a second, 12345 ticks are 123450 ms.
  const double startMs = double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
  const double before = nowMs - startMs;
  // A difference that is negative, or a minute or more, counts as unknown.
  return before > 0 && before < 60'000 ? before : 0;
}

double threadCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

struct Timeline {
  Clock::time_point staticInit = Clock::now();
  double beforeStaticInit = millisecondsBeforeStaticInit();
  std::mutex mutex;
  std::vector<Phase> phases;
  double lastMark = 0;
  double lastCpuMark = 0;  // the thread that marks first runs the start-up from its beginning
  bool finished = false;
};

Timeline& timeline() {
  static Timeline instance;
  return instance;
}

// Starts the clock while the program loads, not at the first mark.
[[maybe_unused]] const bool clockStarted = (timeline(), true);

}  // namespace

double millisecondsSinceProcessStart() {
  Timeline& t = timeline();
  return t.beforeStaticInit +
         std::chrono::duration<double, std::milli>(Clock::now() - t.staticInit).count();
}

void endPhase(std::string_view name) {
  Timeline& t = timeline();
  // Both clocks are read before locking, so waiting for the mutex is not charged to this phase.
  const double now = millisecondsSinceProcessStart();
  const double cpu = threadCpuMilliseconds();
  const std::lock_guard lock(t.mutex);
  if (t.finished) return;
  // Marks at 25 ms and 165 ms give phases of 25 and 140.
  t.phases.push_back({std::string(name), now - t.lastMark, cpu - t.lastCpuMark});
  t.lastMark = now;
  t.lastCpuMark = cpu;
}

// Tests and sets under one lock, so of several callers just one gets true.
bool finish() {
  Timeline& t = timeline();
  const std::lock_guard lock(t.mutex);
  if (t.finished) return false;
  t.finished = true;
  return true;
}

bool finished() {
  Timeline& t = timeline();
  const std::lock_guard lock(t.mutex);
  return t.finished;
}

std::vector<Phase> phases() {
  Timeline& t = timeline();
  const std::lock_guard lock(t.mutex);
  return t.phases;
}

double total() {
  double sum = 0;
  // Each phase begins where the last ended, so the sum is the time from process start, or the last
  // reset(), to the latest mark.
  for (const Phase& phase : phases()) sum += phase.milliseconds;
  return sum;
}

std::string summary() {
  const std::vector<Phase> all = phases();
  double cpu = 0;
  for (const Phase& phase : all) cpu += phase.cpuMilliseconds;
  std::string text = "start-up " + std::to_string(std::lround(total())) + " ms (cpu " +
                     std::to_string(std::lround(cpu)) + "):";
  for (std::size_t i = 0; i < all.size(); ++i) {
    text += i ? ", " : " ";
    text += all[i].name;
    text += ' ';
    // Each figure is rounded on its own, so the parts may not add up to the printed total.
    text += std::to_string(std::lround(all[i].milliseconds));
    text += '/';
    text += std::to_string(std::lround(all[i].cpuMilliseconds));
  }
  return text;
}

void reset() {
  Timeline& t = timeline();
  const double now = millisecondsSinceProcessStart();
  const std::lock_guard lock(t.mutex);
  t.phases.clear();
  // The next phase counts from here, not from the process start.
  t.lastMark = now;
  // CPU time is per thread, so the thread that resets should also make the next mark.
  t.lastCpuMark = threadCpuMilliseconds();
  t.finished = false;
}

}  // namespace lh::startup
