#pragma once
// Named clips that slide, scale or fade a widget: the dashboard's pieces play their "show" clip
// when the engine starts, a panel pops in when it opens. Keys are absolute values at times in
// seconds; between keys the clip's easing shapes the motion. Alpha keys drive a CanvasGroup on
// the object (added when missing), so the whole widget with its children fades.
//
// Content form:
//   {"type": "UiAnimation", "clips": [{"name": "Show", "easing": "backOut",
//     "position": [[0, [0, -450]], [0.6, [0, 0]]], "scale": [[0, [0, 0]], [0.4, [1, 1]]],
//     "alpha": [[0, 0], [0.3, 1]]}], "playOnEnable": ""}
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace lh {

struct UiKeyframe {
  float time = 0.0f;
  glm::vec2 value{0.0f};  // alpha keys use x
};

enum class UiEasing { Linear, EaseIn, EaseOut, EaseInOut, BackOut };

struct UiAnimationClip {
  std::string name;
  UiEasing easing = UiEasing::EaseOut;
  bool loop = false;
  std::vector<UiKeyframe> position;  // anchored position
  std::vector<UiKeyframe> scale;     // x and y of the local scale
  std::vector<UiKeyframe> alpha;

  // Time of the last key.
  float duration() const;
};

void to_json(nlohmann::json& json, const UiAnimationClip& clip);
// Refuses unknown easings, keys out of time order and malformed keys with a message.
void from_json(const nlohmann::json& json, UiAnimationClip& clip);

// Value of a key track at a time: held before the first and after the last key.
glm::vec2 sampleKeys(const std::vector<UiKeyframe>& keys, float time, UiEasing easing);
float ease(UiEasing easing, float t);

class UiAnimation : public Component {
 public:
  std::vector<UiAnimationClip> clips;
  std::string playOnEnable;  // a clip to play each time the object is shown; empty: none
  bool useRealTime = false;  // true: plays on while the game is paused

  // Plays a clip from its start; an empty name plays the first clip. False (and a warning)
  // for a clip that does not exist.
  bool play(const std::string& name = "");
  void stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool isPlaying(const std::string& name) const;
  // Jumps to the end of the clip now playing, as if it had run out.
  void finish();

  void onEnable() override;
  void update() override;

 private:
  void apply(const UiAnimationClip& clip, float time);
  int playing_ = -1;
  float time_ = 0.0f;
};

}  // namespace lh
