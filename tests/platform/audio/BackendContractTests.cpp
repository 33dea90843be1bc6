// What the engine sets must reach the backend, on the null backend and on OpenAL alike. The
// OpenAL case runs on OpenAL Soft's silent "No Output" device (ALSOFT_DRIVERS=null), so it needs
// no sound card but goes through the real library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "platform/audio/AudioEngine.h"

namespace lh {
namespace {

enum class Backend { Null, OpenAl };

// Each case of the suite runs once per backend. googletest builds a new fixture for every run, so
// no voice or setting carries over from one test to the next.
class BackendContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Null) {
      engine_ = std::make_unique<AudioEngine>(makeNullAudioBackend());
      return;
    }
    // Has to come before the backend is made, because the library reads the variable while it
    // starts up. The final 1 overwrites a value already in the environment.
    setenv("ALSOFT_DRIVERS", "null", 1);  // never make noise on a developer's speakers
    std::string failure;
    auto backend = makeOpenAlBackend(true, &failure);
    // Skipping in SetUp also keeps the test body from running, so engine_ is not dereferenced
    // while still null.
    if (!backend) GTEST_SKIP() << "OpenAL opened no device: " << failure;
    engine_ = std::make_unique<AudioEngine>(std::move(backend));
  }
  std::unique_ptr<AudioEngine> engine_;
};

// The numbers all differ, so two settings swapped on the way to the backend fail the test.
TEST_P(BackendContract, VoiceSettingsReachTheBackend) {
  AudioEngine& engine = *engine_;
  VoiceId voice = engine.createVoice();
  VoiceSettings s;
  s.volume = 0.25f;
  s.pitch = 1.5f;
  s.loop = true;
  s.spatial = true;
  s.position = {3.0f, 1.0f, 7.0f};
  s.minDistance = 4.0f;
  s.maxDistance = 80.0f;
  engine.setSettings(voice, s);
  VoiceParams applied = engine.appliedParams(voice);
  EXPECT_FLOAT_EQ(applied.gain, 0.25f);
  EXPECT_FLOAT_EQ(applied.pitch, 1.5f);
  EXPECT_TRUE(applied.loop);
  EXPECT_TRUE(applied.spatial);
  EXPECT_FLOAT_EQ(applied.position.x, 3.0f);
  // A backend that flips an axis for its library has to flip it back here: 7 returning as -7
  // fails.
  EXPECT_FLOAT_EQ(applied.position.z, 7.0f) << "positions come back in the game's frame";
  EXPECT_FLOAT_EQ(applied.minDistance, 4.0f);
  EXPECT_FLOAT_EQ(applied.maxDistance, 80.0f);

  // Changes a voice that already has settings. The volume was set to 0.25 above, yet mute must
  // bring the applied gain to exactly 0.
  engine.setSpatial(voice, false);
  engine.setMute(voice, true);
  engine.setPitch(voice, 0.0f);  // the retarder at standstill asks for pitch 0
  applied = engine.appliedParams(voice);
  EXPECT_FALSE(applied.spatial);
  EXPECT_EQ(applied.gain, 0.0f);
  EXPECT_EQ(applied.pitch, 0.0f);
}

TEST_P(BackendContract, ListenerAndMasterVolumeReachTheBackend) {
  AudioEngine& engine = *engine_;
  engine.setListener({1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
  engine.setMasterVolume(0.3f);
  ListenerParams listener = engine.appliedListener();
  EXPECT_FLOAT_EQ(listener.position.z, 3.0f);
  EXPECT_FLOAT_EQ(listener.forward.x, 1.0f);
  EXPECT_FLOAT_EQ(listener.up.y, 1.0f);
  EXPECT_FLOAT_EQ(listener.gain, 0.3f);
}

TEST_P(BackendContract, PlayStopAndOneShotsWork) {
  AudioEngine& engine = *engine_;
  VoiceId voice = engine.createVoice();
  // Five seconds is far longer than the test takes, so the clip can't run out by itself between
  // two checks.
  engine.setClip(voice, audiotest::toneClip(5.0f));
  engine.play(voice);
  EXPECT_TRUE(engine.isPlaying(voice));
  engine.setPaused(true);
  EXPECT_TRUE(engine.isPlaying(voice)) << "held, not ended";
  engine.setPaused(false);
  engine.stop(voice);
  EXPECT_FALSE(engine.isPlaying(voice));

  // The one-shot's voice is not destroyed by the test: once stopped, it must be gone after the
  // next update, even one of zero length. The voice from createVoice gets an explicit
  // destroyVoice, so the final count of 0 covers both ways out.
  VoiceId shot = engine.playOneShot(audiotest::toneClip(5.0f), {});
  EXPECT_TRUE(engine.isPlaying(shot));
  engine.stop(shot);
  engine.update(0.0f);
  EXPECT_FALSE(engine.exists(shot));
  engine.destroyVoice(voice);
  EXPECT_EQ(engine.voiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendContract,
                         ::testing::Values(Backend::Null, Backend::OpenAl), [](const auto& test) {
                           // Becomes the last part of the test's name, as in
                           // Backends/BackendContract.PlayStopAndOneShotsWork/OpenAl, and so must
                           // be unique and free of punctuation.
                           return std::string(test.param == Backend::Null ? "Null" : "OpenAl");
                         });

}  // namespace
}  // namespace lh
