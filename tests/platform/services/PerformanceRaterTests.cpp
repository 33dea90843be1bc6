/*
 * Rates the device through a PerformanceRater component placed on a "RenderCam" object, first
 * without a renderer, then with a real GL window, and last with a score given by hand. The CPU and
 * GPU parts each go up to 10 and add up to the total. The rendered test skips itself where no GL
 * context can be had, so the suite still passes on a machine without a display.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/PerformanceRater.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

class Rater : public ::testing::Test {
 protected:
  void SetUp() override { Engine::instance().reset(); }
  void TearDown() override { Engine::instance().reset(); }
};

TEST_F(Rater, AHeadlessRatingMeasuresTheCpuAndGivesTheGpuTheSameScore) {
  GameObject& holder = Engine::instance().scene().root().addChild("RenderCam");
  auto& rater = holder.addComponent<PerformanceRater>();
  const PerformanceRater::Rating rating = rater.Rate();
  EXPECT_GT(rating.cpu, 0.0f) << "any device does some work in the measured time";
  EXPECT_LE(rating.cpu, 10.0f);
  EXPECT_FLOAT_EQ(rating.gpu, rating.cpu) << "no GPU to measure without a renderer";
  EXPECT_FLOAT_EQ(rating.total, rating.cpu + rating.gpu);
  // A fresh measurement would hardly give the very same number, so equality shows that the first
  // result is kept.
  EXPECT_FLOAT_EQ(rater.TotalScore(), rating.total) << "rated once, the same score after";
}

TEST_F(Rater, ARenderedRatingDrawsTheCameraAndLeavesItsTargetAsItWas) {
  WindowDesc desc;
  desc.width = 320;
  desc.height = 180;
  // With vsync on, the display's refresh rate would cap the pictures drawn per second and so the
  // GPU score.
  desc.vsync = false;
  std::unique_ptr<Window> window = Window::open(desc);
  if (!window) GTEST_SKIP() << "no GL context (no display? try SDL_VIDEODRIVER=offscreen)";
  std::unique_ptr<RenderDevice> device = makeGlDevice(*window);
  if (!device) GTEST_SKIP() << "GL context too old";
  // The renderer takes over the device. Locals are destroyed in reverse order, so the render
  // system goes before the renderer it refers to, and the device before the window it was made
  // from.
  Renderer renderer(std::move(device));
  RenderSystem system(renderer, [] { return glm::ivec2(320, 180); });
  GameObject& holder = Engine::instance().scene().root().addChild("RenderCam");
  auto& camera = holder.addComponent<Camera>();
  auto& rater = holder.addComponent<PerformanceRater>();
  const TextureHandle before = camera.targetTexture;
  const PerformanceRater::Rating rating = rater.Rate();
  EXPECT_EQ(camera.targetTexture, before);
  EXPECT_GT(rating.gpu, 0.0f) << "an empty view draws many pictures a second";
  EXPECT_LE(rating.total, 20.0f);
}

TEST_F(Rater, AGivenScoreIsUsedAsItIs) {
  GameObject& holder = Engine::instance().scene().root().addChild("RenderCam");
  auto& rater = holder.addComponent<PerformanceRater>();
  rater.fixedScore = 13.5f;
  EXPECT_FLOAT_EQ(rater.TotalScore(), 13.5f);
}

}  // namespace
}  // namespace lh
