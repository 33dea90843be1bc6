#pragma once
// How fast this device is, as one total score that the game maps to its quality presets: a
// short timed CPU test (vector arithmetic of the kind game logic does) and a render test (the
// camera on the same object drawing its view into a small picture, read back so the GPU's work
// is counted). Each part scores 0 to 10; the whole rating takes a second at most. Without a GPU
// to measure (headless runs) the render part is given the CPU part's score, and the log says so.
#include "platform/core/Component.h"

#include <chrono>

namespace lh {

class PerformanceRater : public Component {
 public:
  struct Rating {
    float cpu = 0;       // 0..10
    float gpu = 0;       // 0..10
    float total = 0;     // cpu + gpu
    double seconds = 0;  // how long the rating took
  };

  // Content or a test may give the score instead of measuring (negative: measure).
  float fixedScore = -1;

  // Rates the device now (the first call measures; later calls give the same rating).
  Rating Rate();
  float TotalScore() { return Rate().total; }

 private:
  float rateCpu(double seconds) const;
  bool rateGpu(std::chrono::steady_clock::time_point deadline, float& score);
  Rating rating_;
  bool rated_ = false;
};

class ComponentRegistry;
void registerServicesComponents(ComponentRegistry& registry);

}  // namespace lh
