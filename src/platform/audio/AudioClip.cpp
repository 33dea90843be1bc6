#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace lh {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
  if (sampleRate_ <= 0) {
    throw std::invalid_argument("Audio clip \"" + name_ + "\": sample rate must be positive, got " +
                                std::to_string(sampleRate_));
  }
}

ClipRef AudioClip::fromFloat(std::string name, int sampleRate, std::vector<float> samples) {
  return ClipRef(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

ClipRef AudioClip::fromInt16(std::string name, int sampleRate,
                             std::span<const std::int16_t> samples) {
  std::vector<float> converted(samples.size());
  std::transform(samples.begin(), samples.end(), converted.begin(),
                 [](std::int16_t s) { return float(s) / 32768.0f; });
  return fromFloat(std::move(name), sampleRate, std::move(converted));
}

std::vector<std::int16_t> AudioClip::toInt16() const {
  std::vector<std::int16_t> pcm(samples_.size());
  std::transform(samples_.begin(), samples_.end(), pcm.begin(), [](float s) {
    if (!std::isfinite(s)) return std::int16_t(0);
    float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    return std::int16_t(scaled);
  });
  return pcm;
}

}  // namespace lh
