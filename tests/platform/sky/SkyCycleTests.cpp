/*
 * Checks how SkyCycle turns game time, clouds and fog into light and sky settings, using a real
 * Renderer on a null device so that no GPU is needed. The fixture builds a dome with a child named
 * "Light" and starts at noon on 21 June 2026. Engine frames move the time on, while the lighting
 * tests run no frames and call recompute() after a change, then read the results from the sun
 * light and the renderer's settings.
 */
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

class Sky : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    renderer = std::make_unique<Renderer>(makeNullDevice());
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
    GameObject& dome = Engine::instance().scene().createObject("Sky Dome");
    dome.addChild("Light").addComponent<Light>();
    sky = &dome.addComponent<SkyCycle>();
    sky->ticks(clock::toTicks({2026, 6, 21, 12, 0, 0}));
  }
  void TearDown() override {
    // The scene is emptied while the render system and renderer still exist, so its components can
    // still reach them as they go.
    Engine::instance().reset();
    system.reset();
  }
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
  // Owned by the dome object in the engine's scene, so it is no longer usable after the reset in
  // TearDown.
  SkyCycle* sky = nullptr;
};

TEST_F(Sky, TimeRunsAtTheSetDayLengthAndStandsStillWhenStopped) {
  sky->dayLengthMinutes = 48;  // one real minute is half an hour of game time
  // 600 frames of 0.1 s make one real minute, which is 1/48 of a day, or 0.5 hours.
  for (int i = 0; i < 600; ++i) Engine::instance().frame(0.1);
  EXPECT_NEAR(sky->hour(), 12.5f, 0.01f);
  sky->progressTime = false;
  // Ten more seconds would add about 0.08 hours if time still ran, well outside the tolerance of
  // 0.01.
  for (int i = 0; i < 100; ++i) Engine::instance().frame(0.1);
  EXPECT_NEAR(sky->hour(), 12.5f, 0.01f);
}

TEST_F(Sky, HourSetterKeepsTheDateAndWrapsAroundMidnight) {
  // 25.5 wraps to 1:30, and the day stays 21 instead of moving on to 22.
  sky->hour(25.5f);
  EXPECT_EQ(sky->dateTime().day, 21);
  EXPECT_EQ(sky->dateTime().hour, 1);
  EXPECT_EQ(sky->dateTime().minute, 30);
}

TEST_F(Sky, NoonIsBrightDayAndMidnightIsDarkNight) {
  sky->recompute();
  EXPECT_TRUE(sky->isDay());
  EXPECT_EQ(sky->dayFactor(), 1.0f);
  const glm::vec3 light = sky->gameObject().find("Light")->transform().forward();
  EXPECT_LT(light.y, -0.8f) << "the noon sun shines down";
  // Copied by value, because the next recompute() overwrites the renderer's settings.
  const glm::vec3 noonSky = renderer->settings().sky.topColor;

  sky->hour(0);
  sky->recompute();
  EXPECT_TRUE(sky->isNight());
  EXPECT_EQ(sky->dayFactor(), 0.0f);
  EXPECT_LT(renderer->settings().sky.topColor.b, noonSky.b * 0.2f);
  EXPECT_LT(sky->sunLight()->intensity, 0.01f);
  // The sun is below the horizon at midnight, so a light that just followed it would point
  // upwards.
  EXPECT_LT(sky->gameObject().find("Light")->transform().forward().y, 0)
      << "never lights from below";
}

TEST_F(Sky, StarsComeOutAtNightAndCloudsFollowTheCoverage) {
  sky->cloudCoverage = 0.2f;
  sky->recompute();
  EXPECT_EQ(renderer->settings().sky.starBrightness, 0.0f) << "no stars by day";
  EXPECT_FLOAT_EQ(renderer->settings().sky.cloudCoverage, 0.2f);
  sky->hour(23);
  sky->recompute();
  EXPECT_GT(renderer->settings().sky.starBrightness, 0.5f);
  sky->cloudCoverage = 1;
  sky->recompute();
  EXPECT_EQ(renderer->settings().sky.starBrightness, 0.0f) << "an overcast night hides them";
}

TEST_F(Sky, CloudsAndFogGreyTheSkyAndDimTheSun) {
  sky->recompute();
  const float clearSun = sky->sunLight()->intensity;
  const glm::vec4 clearFog = sky->fogColor();
  sky->cloudCoverage = 0.9f;
  sky->atmosphereFogginess = 1;
  sky->recompute();
  EXPECT_LT(sky->sunLight()->intensity, clearSun);
  EXPECT_NE(sky->fogColor(), clearFog);
  EXPECT_EQ(renderer->settings().fogColor, glm::vec3(sky->fogColor()));
}

}  // namespace
}  // namespace lh
