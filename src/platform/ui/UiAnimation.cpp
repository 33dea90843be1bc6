/*
 * Samples keyframe tracks over time and writes the results to the object's rect, scale and canvas
 * group. play selects a clip by index and shows its first frame, update advances the time, and
 * running out, finish or stop sets the index back to -1. Poses are written in apply, which leaves
 * alone whatever the clip has no keys for. The JSON functions check key order on loading, and
 * sampling and duration rely on that order.
 */
#include "platform/ui/UiAnimation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace lh {

namespace {
// Indexed by UiEasing when writing and searched for the index when reading, so the order must
// match the enum: "easeOut" is entry 2, as is UiEasing::EaseOut.
constexpr const char* kEasingNames[] = {"linear", "easeIn", "easeOut", "easeInOut", "backOut"};

// A scalar track stores only x, giving [0.3, 1] instead of a nested pair.
nlohmann::json keysToJson(const std::vector<UiKeyframe>& keys, bool scalar) {
  nlohmann::json out = nlohmann::json::array();
  for (const UiKeyframe& key : keys) {
    out.push_back(scalar ? nlohmann::json::array({key.time, key.value.x})
                         : nlohmann::json::array({key.time, key.value}));
  }
  return out;
}

std::vector<UiKeyframe> keysFromJson(const nlohmann::json& json, const char* track, bool scalar) {
  std::vector<UiKeyframe> keys;
  if (!json.contains(track)) return keys;
  for (const nlohmann::json& entry : json.at(track)) {
    if (!entry.is_array() || entry.size() != 2)
      throw std::invalid_argument(std::string(track) + ": a key is [time, value]");
    UiKeyframe key;
    key.time = entry[0].get<float>();
    if (scalar) {
      key.value.x = entry[1].get<float>();
    } else {
      key.value = entry[1].get<glm::vec2>();
    }
    // Equal times pass and make the value jump at that moment.
    if (!keys.empty() && key.time < keys.back().time)
      throw std::invalid_argument(std::string(track) + ": keys must be in time order");
    keys.push_back(key);
  }
  return keys;
}
}  // namespace

// Looks only at the last key of each track, which is the latest because keys are in time order. A
// clip without keys lasts 0 seconds.
float UiAnimationClip::duration() const {
  float end = 0.0f;
  for (const auto* track : {&position, &scale, &alpha}) {
    if (!track->empty()) end = std::max(end, track->back().time);
  }
  return end;
}

void to_json(nlohmann::json& json, const UiAnimationClip& clip) {
  json = {{"name", clip.name},
          {"easing", kEasingNames[static_cast<int>(clip.easing)]},
          {"loop", clip.loop},
          {"position", keysToJson(clip.position, false)},
          {"scale", keysToJson(clip.scale, false)},
          {"alpha", keysToJson(clip.alpha, true)}};
}

void from_json(const nlohmann::json& json, UiAnimationClip& clip) {
  // Starts from defaults so that fields absent from the JSON do not keep values of an earlier
  // clip.
  clip = UiAnimationClip{};
  clip.name = json.value("name", std::string());
  const std::string easing = json.value("easing", std::string("easeOut"));
  const auto found = std::find(std::begin(kEasingNames), std::end(kEasingNames), easing);
  if (found == std::end(kEasingNames))
    throw std::invalid_argument("unknown easing \"" + easing +
                                "\" (expected linear, easeIn, easeOut, easeInOut or backOut)");
  clip.easing = static_cast<UiEasing>(found - std::begin(kEasingNames));
  clip.loop = json.value("loop", false);
  clip.position = keysFromJson(json, "position", false);
  clip.scale = keysFromJson(json, "scale", false);
  clip.alpha = keysFromJson(json, "alpha", true);
}

// Each curve gives 0 at t = 0 and 1 at t = 1, so keys are met exactly whatever the easing. At t =
// 0.25 EaseIn gives 0.0625 and EaseOut 0.4375.
float ease(UiEasing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case UiEasing::Linear:
      return t;
    case UiEasing::EaseIn:
      return t * t;
    case UiEasing::EaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case UiEasing::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
    case UiEasing::BackOut: {
      // Overshoots by about a tenth and settles: the "pop" of a piece arriving.
      const float s = 1.70158f, u = t - 1.0f;
      // Halfway, u is -0.5 and the result is about 1.088, already past the target.
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
  }
  return t;
}

glm::vec2 sampleKeys(const std::vector<UiKeyframe>& keys, float time, UiEasing easing) {
  if (keys.empty()) return glm::vec2(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // The first key at or after the time closes the segment. Between 0 at 0 s and 1 at 0.4 s, time
    // 0.1 gives t = 0.25, which EaseOut turns into 0.4375.
    if (time <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
      return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * ease(easing, t);
    }
  }
  return keys.back().value;
}

// Applies the first frame at once, so the pose does not wait for the next update. A clip already
// playing is replaced where it stands; if the name is not found, it plays on. Among equal names
// the first clip wins.
bool UiAnimation::play(const std::string& name) {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (name.empty() || clips[i].name == name) {
      playing_ = static_cast<int>(i);
      time_ = 0.0f;
      apply(clips[i], 0.0f);
      return true;
    }
  }
  log::warning("UiAnimation: no clip \"" + name + "\" on " + gameObject().path());
  return false;
}

// Leaves the widget in the pose last applied, unlike finish, which moves it to the final keys.
void UiAnimation::stop() { playing_ = -1; }

bool UiAnimation::isPlaying(const std::string& name) const {
  return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)].name == name;
}

void UiAnimation::finish() {
  if (playing_ < 0) return;
  const UiAnimationClip& clip = clips[static_cast<std::size_t>(playing_)];
  apply(clip, clip.duration());
  playing_ = -1;
}

void UiAnimation::onEnable() {
  if (!playOnEnable.empty()) play(playOnEnable);
}

void UiAnimation::update() {
  if (playing_ < 0) return;
  if (static_cast<std::size_t>(playing_) >= clips.size()) {
    playing_ = -1;  // clips were edited under a playing animation
    return;
  }
  const UiAnimationClip& clip = clips[static_cast<std::size_t>(playing_)];
  time_ += useRealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const float duration = clip.duration();
  // Keeps the time left over from the last round: 1.02 s in a clip of 1 s becomes 0.02. A zero
  // duration is excluded because fmod by zero gives NaN.
  if (clip.loop && duration > 0.0f) time_ = std::fmod(time_, duration);
  // Capping the time makes a clip that runs out land on its last keys before it is marked as
  // ended.
  apply(clip, std::min(time_, duration));
  if (!clip.loop && time_ >= duration) playing_ = -1;
}

void UiAnimation::apply(const UiAnimationClip& clip, float time) {
  if (!clip.position.empty()) {
    if (auto* rect = gameObject().getComponent<RectTransform>())
      rect->anchoredPosition = sampleKeys(clip.position, time, clip.easing);
  }
  if (!clip.scale.empty()) {
    const glm::vec2 scale = sampleKeys(clip.scale, time, clip.easing);
    // The keys hold x and y only, so the present z scale is read back and kept.
    glm::vec3 local = transform().localScale();
    transform().setLocalScale({scale.x, scale.y, local.z});
  }
  if (!clip.alpha.empty()) {
    auto* group = gameObject().getComponent<CanvasGroup>();
    if (!group) group = &gameObject().addComponent<CanvasGroup>();
    // The fade itself is linear: eased alpha overshooting past 1 would mean nothing.
    const UiEasing fade = clip.easing == UiEasing::BackOut ? UiEasing::EaseOut : clip.easing;
    group->alpha = std::clamp(sampleKeys(clip.alpha, time, fade).x, 0.0f, 1.0f);
  }
}

}  // namespace lh
