// The rain effect as the renderer and the sound see it: intensity, switching off, the sound's
// loudness, the slant of a moving camera and the ground the splashes land on.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/weatherfx/RainEffect.h"

namespace lh {
namespace {

// The fixture runs the effect without a screen or a sound card: a null render device, a fixed 64
// by 64 view and the null audio backend. The sound and the effect sit on one object. The engine is
// a single instance that outlives a test, so it is reset both before and after each one.
class Rain : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    renderer = std::make_unique<Renderer>(makeNullDevice());
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
    audio = std::make_unique<AudioSystem>(AudioBackendChoice::Null);
    GameObject& object = Engine::instance().scene().createObject("Rain");
    sound = &object.addComponent<AudioSource>();
    sound->clip = audio->clips().get("Rain");
    rain = &object.addComponent<RainEffect>();
  }
  void TearDown() override {
    // The scene goes first, while the renderer and the audio its components use still exist. The
    // render system then goes before the renderer it was built from.
    Engine::instance().reset();
    system.reset();
    renderer.reset();
    audio.reset();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().frame(1.0 / 60);
  }
  const RainDesc& drawn() { return renderer->settings().rain; }

  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
  std::unique_ptr<AudioSystem> audio;
  AudioSource* sound = nullptr;
  RainEffect* rain = nullptr;
};

TEST_F(Rain, IntensityReachesTheRendererAndTheSoundGrowsWithIt) {
  struct Case {
    float intensity;
    bool sounding;
    float volume;
  };
  // The cases run in turn on the same effect, so the closing zero checks that a sound already
  // playing stops. The loudness does not grow in proportion: a quarter of the intensity gives 0.4,
  // half of the full 0.8.
  for (const Case& c : {Case{0.0f, false, 0.0f}, Case{0.25f, true, 0.4f}, Case{1.0f, true, 0.8f},
                        Case{0.0f, false, 0.0f}}) {
    SCOPED_TRACE(c.intensity);
    rain->intensity = c.intensity;
    frames(2);
    EXPECT_FLOAT_EQ(drawn().intensity, c.intensity);
    EXPECT_EQ(sound->isPlaying(), c.sounding);
    if (c.sounding) {
      EXPECT_NEAR(sound->volume, c.volume, 1e-5f);
    }
  }
}

TEST_F(Rain, SwitchedOffOrHiddenItDrawsNothingAndFallsSilentUntilBackOn) {
  rain->intensity = 0.8f;
  frames(2);
  // The second way starts from the state the first one restored. The intensity is set once, before
  // the loop, so 0.8 has to survive both.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "component off" : "object hidden");
    if (way == 0) rain->enabled(false);
    if (way == 1) rain->gameObject().setActive(false);
    frames(2);
    EXPECT_EQ(drawn().intensity, 0.0f);
    EXPECT_FALSE(sound->isPlaying());
    if (way == 0) rain->enabled(true);
    if (way == 1) rain->gameObject().setActive(true);
    frames(2);
    EXPECT_FLOAT_EQ(drawn().intensity, 0.8f) << "the intensity was kept";
    EXPECT_TRUE(sound->isPlaying());
  }
}

TEST_F(Rain, AMovingCameraDrivesIntoTheRainButAJumpIsNotMotion) {
  rain->intensity = 1.0f;
  for (int i = 0; i < 120; ++i) {
    // Each frame moves the camera 20 / 60 = 0.33 m in 1/60 s, for two seconds in all.
    rain->transform().setPosition({0, 2, float(i) * 20.0f / 60.0f});  // 20 m/s forward
    frames(1);
  }
  EXPECT_NEAR(drawn().cameraVelocity.z, 20.0f, 0.5f);
  EXPECT_LT(drawn().fall.y, -8.0f) << "the drops fall at their own speed";
  // The drive ended at z = 39.7, so this is a jump of some 500 m in one frame. Taken as motion it
  // would be about 30000 m/s.
  rain->transform().setPosition({500, 2, 0});  // a view change, not a drive
  frames(1);
  EXPECT_NEAR(drawn().cameraVelocity.z, 20.0f, 0.5f);
}

TEST_F(Rain, SplashesLandOnTheGroundLayersBelowAndNeedGround) {
  layers::define(8, "Road");
  PhysicsSystem physics;
  GameObject& road = Engine::instance().scene().createObject("Road");
  road.layer(8);
  road.transform().setPosition({0, 1.5f, 0});
  // The box is 1 high and centred at y = 1.5, so its top lies at 1.5 + 0.5 = 2.0. It reaches 50 to
  // each side, so x = 500 is well past its edge.
  road.addComponent<BoxCollider>().size = {100, 1, 100};
  rain->intensity = 1.0f;
  rain->transform().setPosition({0, 6, 0});
  frames(30);
  EXPECT_TRUE(drawn().splashes);
  EXPECT_NEAR(drawn().groundHeight, 2.0f, 1e-3f) << "the top of the road";
  rain->transform().setPosition({500, 6, 0});
  frames(30);
  EXPECT_FALSE(drawn().splashes) << "nothing below";
  // The local physics system is destroyed when this body ends, before TearDown runs, so the scene
  // with the road's collider is cleared here while the physics still exists.
  Engine::instance().reset();
}

}  // namespace
}  // namespace lh
