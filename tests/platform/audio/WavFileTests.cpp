/*
 * Checks WAV files by writing a clip to the temporary folder and reading it back, and by giving
 * the reader and writer files and paths they must refuse with null or false.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/WavFile.h"

namespace lh {
namespace {

std::string tempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

TEST(WavFile, WritesAClipThatReadsBackTheSame) {
  std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};  // 2.0 saturates
  ClipRef clip = AudioClip::fromFloat("test", 22050, samples);
  std::string path = tempPath("longhaul_wav_roundtrip.wav");
  ASSERT_TRUE(writeWav(path, *clip));
  // A 44-byte header plus two bytes per 16-bit sample: 56 bytes for these six.
  EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * samples.size());
  ClipRef back = readWav(path);
  std::filesystem::remove(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->sampleRate(), 22050);
  ASSERT_EQ(back->frames(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Allows two 16-bit steps of rounding; the 2.0 must come back as about 1.0.
    EXPECT_NEAR(back->samples()[i], std::clamp(samples[i], -1.0f, 1.0f), 1.0f / 16384) << i;
  }
}

TEST(WavFile, RefusesFilesThatAreNotPcmWav) {
  std::string path = tempPath("longhaul_wav_bad.wav");
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before readWav
  // opens the file.
  std::ofstream(path) << "RIFF0000WAVEjunk";
  EXPECT_EQ(readWav(path), nullptr);
  std::filesystem::remove(path);
  EXPECT_EQ(readWav(tempPath("longhaul_wav_missing.wav")), nullptr);
  EXPECT_FALSE(writeWav("/nonexistent-dir/x.wav",
                        *AudioClip::fromFloat("x", 8000, std::vector<float>{0.0f})));
}

}  // namespace
}  // namespace lh
