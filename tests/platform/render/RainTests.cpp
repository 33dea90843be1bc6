// The rain as the renderer hands it to a device: which views get it, what it costs, and (on GL)
// that it shows on the picture.
#include <gtest/gtest.h>

#include "RecordingDevice.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace lh {
namespace {

// Full rain over ground at height 0. Fields not set here keep RainDesc's defaults, so a test
// overrides only what it varies; the layer decides which cameras can see the rain.
RainDesc heavyRain(int layer = 0) {
  RainDesc rain;
  rain.intensity = 1.0f;
  rain.layer = layer;
  rain.groundHeight = 0.0f;
  return rain;
}

// The renderer owns the device, so the tests read its packets through a record that both sides
// share. Sun shadows are off and no draw items are created, which leaves the rain as the only
// source of draw calls in the counts below.
class RainViews : public ::testing::Test {
 protected:
  RainViews() : renderer(std::make_unique<test::RecordingDevice>(record)) {
    renderer.sun().shadows = ShadowMode::Off;
  }
  CameraHandle camera(std::uint32_t mask = kAllLayers) {
    CameraDesc desc;
    desc.cullingMask = mask;
    return renderer.createCamera(desc);
  }
  // Must stay declared above the renderer: members are built in declaration order, and the
  // constructor hands this pointer to the device while building the renderer.
  std::shared_ptr<test::Recorded> record = std::make_shared<test::Recorded>();
  Renderer renderer;
};

TEST_F(RainViews, OnlyCamerasThatSeeTheRainLayerGetIt) {
  renderer.settings().rain = heavyRain(3);
  // This camera sees layer 3 alone and the next one sees everything but layer 3, so the views
  // differ only in whether the rain's layer passes the mask.
  camera(1u << 3);
  camera(kAllLayers & ~(1u << 3));
  renderer.renderFrame({320, 180});
  ASSERT_EQ(record->views.size(), 2u);
  EXPECT_FLOAT_EQ(record->views[0].scene.rain.intensity, 1.0f);
  EXPECT_FLOAT_EQ(record->views[1].scene.rain.intensity, 0.0f);
}

TEST_F(RainViews, CubeMapFacesAreDrawnDry) {
  renderer.settings().rain = heavyRain();
  TextureDesc cube;
  cube.kind = TextureKind::CubeMap;
  cube.width = cube.height = 16;
  CameraDesc desc;
  desc.renderEveryFrame = false;
  CameraHandle probe = renderer.createCamera(desc);
  // The return value is the number of faces drawn. No frame is rendered here, so the six recorded
  // views are the cube's faces and nothing else.
  ASSERT_EQ(renderer.renderToCubeMap(probe, renderer.createTexture(cube)), 6);
  ASSERT_EQ(record->views.size(), 6u);
  for (const ViewPacket& face : record->views) EXPECT_FLOAT_EQ(face.scene.rain.intensity, 0.0f);
}

TEST_F(RainViews, DrawCallsAreTheStreaksAndTheSplashesTheQualityAllows) {
  struct Case {
    float intensity;
    int quality;
    bool groundKnown;
    int drawCalls;
  };
  // Streaks cost one draw call and splashes another, so full rain at level 4 makes 2. Level 1
  // drops the splashes, and so does unknown ground, which leaves 1 in both cases.
  const Case cases[] = {
      {0.0f, 4, true, 0}, {1.0f, 4, true, 2},  {0.3f, 4, true, 2},
      {1.0f, 1, true, 1}, {1.0f, 4, false, 1}, {0.0001f, 6, true, 0},  // too light for a streak
  };
  // One camera serves all the cases; a second would double the counts, since the rain is drawn per
  // view.
  camera();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "intensity " << c.intensity << " quality " << c.quality);
    RainDesc rain = heavyRain();
    rain.intensity = c.intensity;
    rain.splashes = c.groundKnown;
    renderer.settings().rain = rain;
    renderer.setQuality(qualityLevelSettings(c.quality));
    renderer.renderFrame({320, 180});
    EXPECT_EQ(renderer.stats().drawCalls, c.drawCalls);
  }
}

TEST(RainDensity, StreaksGrowWithTheIntensityUpToTheirNumberAtFullRain) {
  RainDesc rain;
  rain.maxStreaks = 6000;
  // The count is the intensity's share of maxStreaks: 0.5 of 6000 gives 3000. Above full rain it
  // stays at the limit, so 1.7 gives 6000 and not 10200.
  for (auto [intensity, streaks] :
       {std::pair{0.0f, 0}, std::pair{0.5f, 3000}, std::pair{1.0f, 6000}, std::pair{1.7f, 6000}}) {
    rain.intensity = intensity;
    EXPECT_EQ(rainStreakCount(rain), streaks) << intensity;
  }
}

// On GL: a camera looking at a dark grey backdrop; heavy rain lightens it with streaks and
// splashes, and dry weather leaves it as it was.
TEST(RainPicture, HeavyRainShowsStreaksOverTheBackdropAndDryWeatherNone) {
  WindowDesc desc;
  desc.width = 320;
  desc.height = 180;
  desc.vsync = false;
  desc.highDpi = false;
  std::unique_ptr<Window> window = Window::open(desc);
  if (!window) GTEST_SKIP() << "no GL context";
  std::unique_ptr<RenderDevice> device = makeGlDevice(*window);
  if (!device) GTEST_SKIP() << "GL context too old";
  Renderer renderer(std::move(device));
  renderer.sun().shadows = ShadowMode::Off;
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0.1f, 0.1f, 0.12f, 1.0f};
  camera.position = {0, 1.5f, 0};
  renderer.createCamera(camera);
  // Renders one frame and returns its mean green level on the 0 to 255 scale. The pixels are four
  // bytes each, so the loop steps by 4 and reads offset 1. The rain's time is fixed so that two
  // calls with one intensity can be compared.
  const auto lightness = [&](float intensity) {
    RainDesc rain = heavyRain();
    rain.intensity = intensity;
    rain.time = 3.0f;
    renderer.settings().rain = rain;
    renderer.renderFrame(window->drawableSize());
    Image image;
    EXPECT_TRUE(renderer.readFrame(image));
    long sum = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) sum += image.rgba[i + 1];
    return double(sum) / double(image.rgba.size() / 4);
  };
  const double dry = lightness(0.0f);
  const double wet = lightness(1.0f);
  // Measured a second time after the wet frame, so rain state left behind by that frame would show
  // up as a difference.
  EXPECT_NEAR(lightness(0.0f), dry, 1e-9) << "dry weather leaves no trace";
  // The margin is one whole level averaged over the picture, so a handful of changed pixels is not
  // enough to pass.
  EXPECT_GT(wet, dry + 1.0) << "streaks lighten the backdrop";
}

}  // namespace
}  // namespace lh
