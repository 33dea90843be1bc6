// AudioSource and AudioListener in a running scene on the null backend.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"

namespace lh {
namespace {

using audiotest::toneClip;

// Checks the audio components in a live scene against the voices of the engine behind them. A test
// puts sources on scene objects, steps the game by fixed frames, and compares what the component
// reports with the parameters and voice count the audio engine holds. On the null backend playback
// moves with simulated time, so the end of a clip can be tested without a sound device. The last
// test does without the fixture and relies on the system that is there with no setup.
constexpr double kFrame = 1.0 / 60.0;

class AudioComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    audio_ = std::make_unique<AudioSystem>(AudioBackendChoice::Null);
  }
  void TearDown() override {
    Engine::instance().reset();  // the scene's sources go before their system
    audio_.reset();
  }
  Scene& scene() { return Engine::instance().scene(); }
  AudioEngine& engine() { return audio_->engine(); }
  void frames(double seconds) {
    // The small margin keeps rounding from adding a frame: a request for kFrame runs exactly one,
    // and 0.2 seconds run twelve.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) Engine::instance().frame(kFrame);
  }
  // The clip is assigned and nothing is played, so a test can still set fields first. The
  // reference lasts as long as the object does.
  AudioSource& sourceOn(const char* name, float clipSeconds = 1.0f) {
    AudioSource& source = scene().createObject(name).addComponent<AudioSource>();
    source.clip = toneClip(clipSeconds);
    return source;
  }
  std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioComponents, ASourceSoundsFromItsObjectAsItMoves) {
  AudioSource& source = sourceOn("Truck");
  source.spatialBlend = 1.0f;
  source.loop = true;
  source.gameObject().transform().setPosition({5, 0, 0});
  source.play();
  EXPECT_TRUE(source.isPlaying());
  // Position and volume are changed after play, so they can only reach the voice through the frame
  // that follows.
  source.gameObject().transform().setPosition({12, 0, -3});
  source.volume = 0.4f;  // written directly, as game code does
  frames(kFrame);
  VoiceParams applied = engine().appliedParams(source.voice());
  EXPECT_TRUE(applied.spatial);
  EXPECT_FLOAT_EQ(applied.position.x, 12.0f);
  EXPECT_FLOAT_EQ(applied.position.z, -3.0f);
  EXPECT_FLOAT_EQ(applied.gain, 0.4f);
  // Twice the length of the clip, so only the loop can still keep it playing.
  frames(2.0);
  EXPECT_TRUE(source.isPlaying()) << "looping";
}

TEST_F(AudioComponents, SpatialBlendZeroIsTwoDimensional) {
  AudioSource& music = sourceOn("Music");
  music.play();
  // No frame has run, so the voice must already have its parameters from play itself.
  EXPECT_FALSE(engine().appliedParams(music.voice()).spatial);
}

TEST_F(AudioComponents, TheClipEndsByItselfAndPlayRestartsIt) {
  AudioSource& source = sourceOn("Blinker", 0.5f);
  source.play();
  frames(0.4);
  EXPECT_TRUE(source.isPlaying());
  // Now 0.6 seconds in, past the clip's 0.5. The restart below must begin at zero and not where
  // the clip ended.
  frames(0.2);
  EXPECT_FALSE(source.isPlaying());
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioComponents, OneShotsOverlapEndByThemselvesAndStopEndsThem) {
  AudioSource& source = sourceOn("AirBrake");
  source.playOneShot(toneClip(0.5f));
  source.playOneShot(toneClip(0.5f), 0.5f);
  // Two voices for two one-shots: the source's own voice takes none as long as play has not been
  // called.
  EXPECT_EQ(engine().voiceCount(), 2);
  EXPECT_TRUE(source.isPlaying());
  frames(0.6);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(engine().voiceCount(), 0) << "finished one-shots give their voices back";

  source.play();
  source.playOneShot(toneClip(3.0f));
  // One stop has to end both the clip and the longer one-shot, as isPlaying is true while either
  // sounds.
  source.stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioComponents, HidingTheObjectStopsTheSourceAndAHiddenOneCannotPlay) {
  AudioSource& horn = sourceOn("Horn");
  horn.loop = true;
  horn.play();
  horn.gameObject().setActive(false);
  EXPECT_FALSE(horn.isPlaying());
  // The voice is given back at once, with no frame in between. The clip loops, so it cannot have
  // ended by itself.
  EXPECT_EQ(engine().voiceCount(), 0);
  horn.play();
  EXPECT_FALSE(horn.isPlaying());
  horn.gameObject().setActive(true);
  horn.play();
  EXPECT_TRUE(horn.isPlaying());
}

TEST_F(AudioComponents, PlayOnAwakePlaysWhenTheSourceBecomesLive) {
  GameObject& rain = scene().createObject("Rain");
  // Hidden before the component is added, so clip and playOnAwake can be set before the source
  // becomes live. Showing the object is then what starts it.
  rain.setActive(false);
  AudioSource& source = rain.addComponent<AudioSource>();
  source.clip = toneClip(1.0f);
  source.playOnAwake = true;
  EXPECT_FALSE(source.isPlaying());
  rain.setActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioComponents, MuteAllSilencesEverySourceAndASourceAddedAfterIsHeard) {
  // The pause menu: mute the scene, then play the menu song on a new source.
  AudioSource& engineSound = sourceOn("Engine");
  engineSound.loop = true;
  engineSound.play();
  GameObject& wiper = scene().createObject("Wiper");
  AudioSource& hidden = wiper.addComponent<AudioSource>();
  wiper.setActive(false);

  // The count includes the source on the hidden object, which must not come back sounding when it
  // is shown.
  EXPECT_EQ(muteAllSources(scene(), true), 2);
  EXPECT_EQ(engine().appliedParams(engineSound.voice()).gain, 0.0f) << "at once, not next frame";
  EXPECT_TRUE(hidden.mute);
  EXPECT_TRUE(engineSound.isPlaying()) << "muted, not stopped";

  // Mute is a flag on each source that existed at the time of the call, not a switch for the whole
  // system, so this later source keeps its gain of 0.7.
  AudioSource& song = sourceOn("Pause");
  song.volume = 0.7f;
  song.play();
  frames(kFrame);
  EXPECT_FLOAT_EQ(engine().appliedParams(song.voice()).gain, 0.7f);

  muteAllSources(scene(), false);
  EXPECT_FLOAT_EQ(engine().appliedParams(engineSound.voice()).gain, 1.0f);
}

TEST_F(AudioComponents, TheListenerFollowsItsCamera) {
  GameObject& camera = scene().createObject("Main Camera");
  camera.addComponent<AudioListener>();
  camera.transform().setPosition({1, 2, 3});
  camera.transform().setEulerAngles({0, 90, 0});  // facing +x
  // The frame carries the camera's pose over to the listener. The direction is compared with a
  // tolerance, since it comes from a rotation.
  frames(kFrame);
  ListenerParams ear = engine().appliedListener();
  EXPECT_FLOAT_EQ(ear.position.y, 2.0f);
  EXPECT_NEAR(ear.forward.x, 1.0f, 1e-5f);
  EXPECT_NEAR(ear.up.y, 1.0f, 1e-5f);
}

TEST_F(AudioComponents, MasterVolumeAndTheAppGoingToTheBackground) {
  scene().createObject("Main Camera").addComponent<AudioListener>();
  AudioListener::volume(0.25f);
  // Read before any frame, so setting the master volume takes effect immediately.
  EXPECT_FLOAT_EQ(engine().appliedListener().gain, 0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);

  AudioSource& source = sourceOn("Engine");
  source.play();
  frames(0.2);
  Engine::instance().applicationPause(true);
  // Two seconds are longer than the clip, so without the hold it would have ended. The position
  // stays near 0.2 and, after 0.2 more once the app is back, stands near 0.4. The tolerance is a
  // little over one frame.
  frames(2.0);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.2f, 0.02f) << "held while the app is away";
  Engine::instance().applicationPause(false);
  frames(0.2);
  EXPECT_NEAR(source.time(), 0.4f, 0.02f);
}

TEST_F(AudioComponents, DestroyingASourceFreesItsVoices) {
  AudioSource& source = sourceOn("Thunder");
  source.play();
  source.playOneShot(toneClip(2.0f));
  ASSERT_EQ(engine().voiceCount(), 2);
  destroy(source.gameObject());
  // The voices are counted after one frame, by which time the destroyed object must have released
  // its own voice and the one-shot's.
  frames(kFrame);
  EXPECT_EQ(engine().voiceCount(), 0);
}

TEST_F(AudioComponents, FieldsLoadFromContentAndCopiesPlayOnTheirOwn) {
  registerAudioComponents(ComponentRegistry::instance());
  const ComponentType* type = ComponentRegistry::instance().find("AudioSource");
  ASSERT_NE(type, nullptr);
  GameObject& truck = scene().createObject("Truck");
  auto& source = static_cast<AudioSource&>(truck.attachComponent(type->create()));
  // Content names a clip by text: writing "Horn" must find the clip, and reading the field must
  // give the same name back.
  type->field("clip")->write(source, "Horn");
  type->field("volume")->write(source, 0.9);
  type->field("spatialBlend")->write(source, 1.0);
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->name(), "Horn");
  EXPECT_EQ(type->field("clip")->read(source), "Horn");

  // Played before copying, so a voice carried over into the copy would show up as the copy
  // playing.
  source.play();
  GameObject& copy = instantiate(truck, scene());
  auto* copied = copy.getComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip, source.clip);
  EXPECT_FLOAT_EQ(copied->volume, 0.9f);
  EXPECT_FALSE(copied->isPlaying()) << "a copy does not share the original's voice";
  copied->play();
  EXPECT_NE(copied->voice(), source.voice());
}

TEST(AudioSystemFallback, SourcesWorkWithoutAnySetup) {
  Engine::instance().reset();
  AudioSource& source = Engine::instance().scene().createObject("Lone").addComponent<AudioSource>();
  source.clip = toneClip(0.1f);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(AudioSystem::current().engine().isNull());
  // Ten frames are about 0.17 seconds, enough to outlast the clip of 0.1.
  for (int i = 0; i < 10; ++i) Engine::instance().frame(kFrame);
  EXPECT_FALSE(source.isPlaying()) << "the silent system is advanced by the engine's frames";
  // The engine is shared by the whole process, so the lone source is cleared away for whatever
  // runs next.
  Engine::instance().reset();
}

}  // namespace
}  // namespace lh
