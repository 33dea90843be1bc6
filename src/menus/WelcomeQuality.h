#pragma once
// The quality preset a device rating earns: up to 12 Low, below 16 Medium (a score between 15
// and 16 counts as Medium: it is short of the High mark), from 16 on High.
#include <string>

namespace lh::menus {

struct QualityPreset {
  const char* quality;  // "Low", "Medium" or "High"
  const char* shadows;  // "Off" or "On"
  bool effects;         // bloom and colour grading
  const char* mark;     // the panel's mark under "UI/Quality/Bg"
  const char* message;
};

const QualityPreset& presetForScore(float score);

}  // namespace lh::menus
