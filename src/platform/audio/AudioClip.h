#pragma once
// A mono sound held in memory: samples in [-1, 1] at a fixed rate. Clips are immutable once made
// and shared between every voice that plays them, so one clip costs one buffer however often it
// sounds.
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lh {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Takes float samples as they are; the sample rate must be positive.
  static ClipRef fromFloat(std::string name, int sampleRate, std::vector<float> samples);
  // Converts 16-bit PCM to float (-32768 maps to -1).
  static ClipRef fromInt16(std::string name, int sampleRate, std::span<const std::int16_t> samples);
  // A clip whose samples are still being made elsewhere: reading them waits until they are (and
  // rethrows what making them threw).
  static ClipRef deferred(std::string name, int sampleRate,
                          std::shared_future<std::vector<float>> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return data().size(); }
  float lengthSeconds() const { return float(frames()) / float(sampleRate_); }
  std::span<const float> samples() const { return data(); }
  // False while a deferred clip's samples are still being made.
  bool ready() const;

  // 16-bit PCM for devices; values outside [-1, 1] saturate instead of wrapping.
  std::vector<std::int16_t> toInt16() const;

 private:
  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  const std::vector<float>& data() const { return pending_.valid() ? pending_.get() : samples_; }
  std::string name_;
  int sampleRate_;
  std::vector<float> samples_;
  std::shared_future<std::vector<float>> pending_;  // valid only for a deferred clip
};

}  // namespace lh
