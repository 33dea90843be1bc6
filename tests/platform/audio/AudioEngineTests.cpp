// The voice state machine on the null backend: the state the game reads must behave as a device
// would, since every headless run and test depends on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Log.h"

namespace lh {
namespace {

using audiotest::toneClip;

// Checks the voice engine by itself, without a scene, on the null backend where playback moves
// only through update. Tests make voices, set clip and parameters through handles, advance
// simulated time, and read back state, position and applied values. Each test builds its own
// engine, so no voice carries over to another. Two of them also collect log lines to count
// warnings, and the last lets the engine choose its backend.
AudioEngine nullEngine(int voices = 32) { return AudioEngine(makeNullAudioBackend(voices)); }

// Collects log lines for as long as it lives. Its own address is registered with the log, so it
// must stay where it was made: a copy would not be registered, yet would remove a sink when it
// dies.
struct LogCapture {
  std::vector<std::string> lines;
  static void sink(log::Level, std::string_view line, void* self) {
    // The log calls a plain function, so the object comes back through the untyped pointer. The
    // line is copied because a view need not outlast the call.
    static_cast<LogCapture*>(self)->lines.emplace_back(line);
  }
  LogCapture() { log::addSink(&LogCapture::sink, this); }
  ~LogCapture() { log::removeSink(&LogCapture::sink, this); }
};

// Advances in frames of 1/60 s, as the game would.
void runFrames(AudioEngine& engine, float seconds) {
  // The margin stops rounding from adding a frame. A part of a frame counts as a whole one, so
  // 0.03 seconds run two.
  for (float t = 0; t < seconds - 1e-6f; t += 1.0f / 60.0f) engine.update(1.0f / 60.0f);
}

TEST(NullAudio, AVoiceStopsByItselfOnceItsClipHasPlayedAtItsPitch) {
  struct Case {
    float pitch;
    float stillPlayingAt;
    float stoppedBy;
  };
  // A clip of one second lasts 1 / pitch seconds: 0.5 at pitch 2, hence playing at 0.45 and over
  // by 0.55.
  for (Case c : {Case{1.0f, 0.9f, 1.1f}, Case{2.0f, 0.45f, 0.55f}, Case{0.5f, 1.9f, 2.1f}}) {
    SCOPED_TRACE("pitch " + std::to_string(c.pitch));
    AudioEngine engine = nullEngine();
    VoiceId voice = engine.createVoice();
    engine.setClip(voice, toneClip(1.0f));
    engine.setPitch(voice, c.pitch);
    engine.play(voice);
    runFrames(engine, c.stillPlayingAt);
    EXPECT_TRUE(engine.isPlaying(voice));
    // The position is measured in the clip's own time: 0.45 seconds at pitch 2 stand at 0.9.
    EXPECT_NEAR(engine.playbackSeconds(voice), c.stillPlayingAt * c.pitch, 0.03f);
    // Runs only the remaining time, since the engine has already advanced to the first check.
    runFrames(engine, c.stoppedBy - c.stillPlayingAt);
    EXPECT_FALSE(engine.isPlaying(voice));
    EXPECT_EQ(engine.playbackSeconds(voice), 0.0f);
    EXPECT_TRUE(engine.exists(voice)) << "an owned voice stays after its clip ends";
  }
}

TEST(NullAudio, ALoopingVoiceWrapsAroundAndPlaysUntilStopped) {
  AudioEngine engine = nullEngine();
  VoiceId voice = engine.createVoice();
  engine.setClip(voice, toneClip(1.0f));
  engine.setLoop(voice, true);
  engine.play(voice);
  // A single step longer than two rounds: 2.25 seconds on a clip of one second must leave 0.25, so
  // wrapping has to cope with more than one round at a time.
  engine.update(2.25f);
  EXPECT_TRUE(engine.isPlaying(voice));
  EXPECT_NEAR(engine.playbackSeconds(voice), 0.25f, 1e-3f);
  engine.stop(voice);
  EXPECT_FALSE(engine.isPlaying(voice));
  engine.play(voice);
  EXPECT_EQ(engine.playbackSeconds(voice), 0.0f) << "play starts from the beginning";
}

TEST(NullAudio, PlayWithoutAClipOrWithAStaleHandleDoesNothing) {
  AudioEngine engine = nullEngine();
  VoiceId empty = engine.createVoice();
  engine.play(empty);
  EXPECT_FALSE(engine.isPlaying(empty));

  VoiceId old = engine.createVoice();
  engine.destroyVoice(old);
  VoiceId reused = engine.createVoice();  // likely the same slot
  engine.setClip(reused, toneClip(1.0f));
  engine.play(reused);
  // Stop and zero volume would both leave a trace on the new voice if the old handle still reached
  // it. The checks below look for each.
  engine.stop(old);
  engine.setVolume(old, 0.0f);
  EXPECT_FALSE(engine.exists(old));
  EXPECT_FALSE(engine.isPlaying(old));
  EXPECT_NE(old, reused);
  EXPECT_TRUE(engine.isPlaying(reused)) << "a stale handle must not reach the slot's new owner";
  EXPECT_EQ(engine.settings(reused).volume, 1.0f);
}

TEST(NullAudio, BindingANewClipStopsTheVoice) {
  AudioEngine engine = nullEngine();
  VoiceId voice = engine.createVoice();
  engine.setClip(voice, toneClip(1.0f));
  engine.play(voice);
  // Whoever changes the clip of a sounding voice has to call play again.
  engine.setClip(voice, toneClip(2.0f));
  EXPECT_FALSE(engine.isPlaying(voice));
}

TEST(NullAudio, AOneShotEndsByItselfAndGivesItsVoiceBack) {
  AudioEngine engine = nullEngine();
  VoiceSettings settings;
  settings.volume = 0.4f;
  settings.loop = true;  // ignored: a one-shot must end
  VoiceId shot = engine.playOneShot(toneClip(0.5f), settings);
  ASSERT_TRUE(shot.valid());
  EXPECT_TRUE(engine.isPlaying(shot));
  EXPECT_FALSE(engine.settings(shot).loop);
  EXPECT_FLOAT_EQ(engine.appliedParams(shot).gain, 0.4f);
  EXPECT_EQ(engine.voiceCount(), 1);
  // At 0.4 seconds the clip of 0.5 still runs, at 0.6 it is over. Unlike a voice from createVoice,
  // the handle itself is then gone.
  runFrames(engine, 0.4f);
  EXPECT_TRUE(engine.isPlaying(shot));
  runFrames(engine, 0.2f);
  EXPECT_FALSE(engine.exists(shot));
  EXPECT_EQ(engine.voiceCount(), 0);
}

TEST(NullAudio, OneShotsOverlapAndAStoppedOneIsFreedAtTheNextUpdate) {
  AudioEngine engine = nullEngine();
  VoiceId first = engine.playOneShot(toneClip(1.0f), {});
  VoiceId second = engine.playOneShot(toneClip(1.0f), {});
  EXPECT_NE(first, second);
  EXPECT_TRUE(engine.isPlaying(first) && engine.isPlaying(second));
  // Stopping does not free the voice. The update after it does, and it must leave the second
  // one-shot alone.
  engine.stop(first);
  engine.update(0.01f);
  EXPECT_FALSE(engine.exists(first));
  EXPECT_TRUE(engine.isPlaying(second));
  EXPECT_FALSE(engine.playOneShot(nullptr, {}).valid());
}

TEST(NullAudio, RunningOutOfVoicesReturnsAnInvalidIdAndWarnsOnce) {
  LogCapture log;
  // Two voices in all: one owned and one one-shot fill the engine, so both further requests must
  // fail, with a single warning between them.
  AudioEngine engine = nullEngine(2);
  EXPECT_TRUE(engine.createVoice().valid());
  EXPECT_TRUE(engine.playOneShot(toneClip(1.0f), {}).valid());
  EXPECT_FALSE(engine.createVoice().valid());
  EXPECT_FALSE(engine.playOneShot(toneClip(1.0f), {}).valid());
  int warnings = 0;
  for (const auto& line : log.lines)
    warnings += line.find("voices are in use") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Longer than the one-shot's clip. The owned voice is still held, so the place that becomes free
  // can only be the one-shot's.
  runFrames(engine, 1.1f);
  EXPECT_TRUE(engine.createVoice().valid()) << "the finished one-shot's voice is free again";
}

TEST(NullAudio, MuteSilencesAVoiceAndUnmuteRestoresItsVolume) {
  AudioEngine engine = nullEngine();
  VoiceId voice = engine.createVoice();
  engine.setVolume(voice, 0.7f);
  engine.setMute(voice, true);
  // Read without an update in between, so mute acts at once.
  EXPECT_EQ(engine.appliedParams(voice).gain, 0.0f);
  EXPECT_FLOAT_EQ(engine.settings(voice).volume, 0.7f) << "mute keeps the volume for later";
  engine.setMute(voice, false);
  EXPECT_FLOAT_EQ(engine.appliedParams(voice).gain, 0.7f);
}

TEST(NullAudio, SettingsAreKeptInsideTheirRanges) {
  struct Case {
    float asked, volume, pitch, master;
  };
  // Volume and master volume stay within 0 to 1, pitch within 0 to 8. A request for 3 therefore
  // gives volume 1 but leaves pitch at 3, and 20 gives pitch 8.
  for (Case c : {Case{-1.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 0.5f, 0.5f, 0.5f},
                 Case{3.0f, 1.0f, 3.0f, 1.0f}, Case{20.0f, 1.0f, 8.0f, 1.0f}}) {
    SCOPED_TRACE(c.asked);
    AudioEngine engine = nullEngine();
    VoiceId voice = engine.createVoice();
    engine.setVolume(voice, c.asked);
    engine.setPitch(voice, c.asked);
    engine.setMasterVolume(c.asked);
    EXPECT_FLOAT_EQ(engine.appliedParams(voice).gain, c.volume);
    EXPECT_FLOAT_EQ(engine.appliedParams(voice).pitch, c.pitch);
    EXPECT_FLOAT_EQ(engine.appliedListener().gain, c.master);
  }
}

TEST(NullAudio, PauseHoldsEveryVoiceWhereItIs) {
  AudioEngine engine = nullEngine();
  VoiceId shot = engine.playOneShot(toneClip(0.5f), {});
  engine.update(0.2f);
  engine.setPaused(true);
  // Ten times the clip's length passes while held. Position and voice must both survive, and the
  // 0.2 seconds after resuming bring it to 0.4, still short of the end.
  engine.update(5.0f);
  EXPECT_TRUE(engine.isPlaying(shot)) << "a held one-shot is not over";
  EXPECT_NEAR(engine.playbackSeconds(shot), 0.2f, 1e-4f);
  engine.setPaused(false);
  engine.update(0.2f);
  EXPECT_NEAR(engine.playbackSeconds(shot), 0.4f, 1e-4f);
}

TEST(AudioBackendChoice, WithoutADeviceTheEngineRunsOnTheNullBackendAndSaysSoOnce) {
  LogCapture log;
  // OpenAL Soft reads this variable to pick its driver, so it has to be set before the engine is
  // made. It stays set for the rest of the process.
  setenv("ALSOFT_DRIVERS", "null", 1);
  AudioEngine automatic;
  EXPECT_TRUE(automatic.isNull());
  // Fatal, because the next line reads the first entry. Exactly one line also means that the
  // engine reported nothing else while it started.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("null backend"), std::string::npos) << log.lines[0];

  AudioEngineOptions forced;
  forced.backend = AudioBackendChoice::Null;
  forced.honourEnvironment = false;
  EXPECT_TRUE(AudioEngine(forced).isNull());
}

}  // namespace
}  // namespace lh
