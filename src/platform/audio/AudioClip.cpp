/*
 * Builds clips through factory functions and converts between float samples and the stored 16-bit
 * PCM. The factories all go through the private constructor, which checks the rate. A deferred
 * clip keeps its own sample list empty and reads from a shared future instead, so samples() can
 * block until that is filled.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace lh {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {
  // lengthSeconds() divides by the rate.
  if (sampleRate_ <= 0) {
    throw std::invalid_argument("Audio clip \"" + name_ + "\": sample rate must be positive, got " +
                                std::to_string(sampleRate_));
  }
}

ClipRef AudioClip::fromFloat(std::string name, int sampleRate, std::span<const float> samples) {
  return fromInt16(std::move(name), sampleRate, toInt16(samples));
}

ClipRef AudioClip::fromInt16(std::string name, int sampleRate, std::vector<std::int16_t> samples) {
  return ClipRef(new AudioClip(std::move(name), sampleRate, std::move(samples)));
}

ClipRef AudioClip::deferred(std::string name, int sampleRate,
                            std::shared_future<std::vector<std::int16_t>> samples) {
  auto* clip = new AudioClip(std::move(name), sampleRate, {});
  // Set while the clip is still reachable as non-const, before it is handed out as an immutable
  // ClipRef.
  clip->pending_ = std::move(samples);
  return ClipRef(clip);
}

bool AudioClip::ready() const {
  // A wait of zero seconds only polls.
  return !pending_.valid() ||
         pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::vector<float> AudioClip::samples() const {
  const std::vector<std::int16_t>& pcm = data();
  std::vector<float> converted(pcm.size());
  std::transform(pcm.begin(), pcm.end(), converted.begin(),
                 [](std::int16_t s) { return float(s) / 32768.0f; });
  return converted;
}

std::vector<std::int16_t> toInt16(std::span<const float> samples) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // Tested first, because clamp lets NaN through and converting NaN to an integer is undefined.
    if (!std::isfinite(s)) return std::int16_t(0);
    // 0.5 becomes 16383.5 and rounds to 16384; -1 becomes -32767, so -32768 is never produced.
    float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    return std::int16_t(scaled);
  });
  return pcm;
}

}  // namespace lh
