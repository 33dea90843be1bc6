#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

struct State {
  float timeScale = 1;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double unscaledTime = 0;
  double realtime = 0;
  std::int64_t frameCount = 0;
  float fixedDeltaTime = 1.0f / 120;
  float maximumDeltaTime = 1.0f / 3;
  // Enough for a whole maximumDeltaTime frame at the vehicles' 120 Hz, so the game keeps real
  // speed down to three frames a second. The frame clamp is what stops the spiral of death: no
  // frame ever owes more than maximumDeltaTime, so a slow step cannot pile up work.
  int maximumFixedSteps = 40;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

State state;

// Accumulated float rounding must not swallow a step the arithmetic owes (0.02 s in steps of
// 0.0004 s is 50 steps, not 49; a 1/3 s frame at 1/120 s is 40).
constexpr double stepTolerance = 1e-6;

}  // namespace

float Time::timeScale() { return state.timeScale; }
void Time::timeScale(float value) { state.timeScale = std::max(0.0f, value); }
float Time::deltaTime() { return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
float Time::time() { return float(state.time); }
double Time::timeAsDouble() { return state.time; }
float Time::unscaledTime() { return float(state.unscaledTime); }
double Time::realtimeSinceStartup() { return state.realtime; }
std::int64_t Time::frameCount() { return state.frameCount; }
float Time::fixedDeltaTime() { return state.fixedDeltaTime; }
void Time::fixedDeltaTime(float seconds) { state.fixedDeltaTime = std::max(0.0f, seconds); }
float Time::maximumDeltaTime() { return state.maximumDeltaTime; }
void Time::maximumDeltaTime(float seconds) { state.maximumDeltaTime = std::max(0.0f, seconds); }
int Time::maximumFixedSteps() { return state.maximumFixedSteps; }
void Time::maximumFixedSteps(int steps) { state.maximumFixedSteps = std::max(0, steps); }
bool Time::inFixedTimeStep() { return state.inFixedStep; }

void Time::reset() { state = State{}; }

int Time::beginFrame(double realSeconds) {
  realSeconds = std::max(0.0, realSeconds);
  ++state.frameCount;
  state.realtime += realSeconds;
  state.unscaledDeltaTime = float(std::min(realSeconds, double(state.maximumDeltaTime)));
  state.unscaledTime += state.unscaledDeltaTime;
  state.deltaTime = state.unscaledDeltaTime * state.timeScale;
  state.time += state.deltaTime;

  const double step = state.fixedDeltaTime;
  if (step <= 0 || state.deltaTime <= 0) return 0;
  state.fixedAccumulator += double(state.unscaledDeltaTime) * double(state.timeScale);
  int steps = 0;
  while (state.fixedAccumulator + stepTolerance >= step && steps < state.maximumFixedSteps) {
    state.fixedAccumulator -= step;
    ++steps;
  }
  // Dropping whole steps beyond the cap keeps the phase of the next steps.
  if (steps == state.maximumFixedSteps)
    state.fixedAccumulator = std::fmod(state.fixedAccumulator, step);
  state.fixedAccumulator = std::max(0.0, state.fixedAccumulator);
  return steps;
}

void Time::beginFixedStep() { state.inFixedStep = true; }
void Time::endFixedStep() { state.inFixedStep = false; }

}  // namespace lh
