#pragma once
// Game time. The Engine advances it once per frame; tests drive frames with a fixed frame time.
// Property pairs read and write: Time::timeScale() reads, Time::timeScale(0.5f) writes.
#include <cstdint>

namespace lh {

class Time {
 public:
  // Multiplies game time: 0 freezes game time, fixed steps and game-time routines.
  static float timeScale();
  static void timeScale(float value);

  // Scaled seconds of this frame (the fixed step inside fixedUpdate); the frame time that is
  // scaled is capped at maximumDeltaTime so a stall never turns into a leap.
  static float deltaTime();
  static float unscaledDeltaTime();
  // Scaled seconds since start.
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  // Real seconds since start, advancing even at time scale 0.
  static double realtimeSinceStartup();
  static std::int64_t frameCount();

  static float fixedDeltaTime();
  static void fixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static void maximumDeltaTime(float seconds);
  // At most this many fixed steps run in one frame (by default a maximumDeltaTime frame's worth
  // at 120 Hz); the rest of a longer frame is dropped, so a device slower than that slows the
  // game down instead of falling further behind each frame.
  static int maximumFixedSteps();
  static void maximumFixedSteps(int steps);
  static bool inFixedTimeStep();

  // Back to the start values (tests).
  static void reset();

  // Engine side: starts a frame after `realSeconds` of real time; returns the fixed steps it owes.
  static int beginFrame(double realSeconds);
  static void beginFixedStep();
  static void endFixedStep();
};

}  // namespace lh
