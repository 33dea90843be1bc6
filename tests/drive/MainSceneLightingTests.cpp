// The reflection cube map on the game's real scene "Main": captured a face a frame after the first
// frame, so neither the first picture nor a refresh of the light draws six extra views at once.
#include "app/Platform.h"
#include "app/Registration.h"
#include "drive/Init.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/render/RenderContent.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lh::drive {
namespace {

class MainSceneLighting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::app::registerAllComponents();
    lh::world::layers::define();
    lh::truck::installDrivingCameraViews();
  }
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::Input::reset();
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::FirstRun(false);
    platform = lh::app::Platform::open({lh::app::RunMode::Headless, 640, 360});
    ASSERT_TRUE(platform);
    lh::scenes::load("Main");
  }
  void TearDown() override {
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
    platform.reset();
    lh::resources::releaseUnused();
  }
  // The cube faces drawn in each of the next `count` frames (-1: none that frame; two faces in
  // one frame fail the test at once).
  std::vector<int> cubeFacesOfFrames(int count) {
    std::vector<int> faces;
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
      int face = -1;
      for (const lh::ViewStats& view : platform->renderer().stats().views) {
        if (view.cubeFace < 0) continue;
        EXPECT_EQ(face, -1) << "two cube faces in frame " << i;
        face = view.cubeFace;
      }
      faces.push_back(face);
    }
    return faces;
  }
  bool reflectionsOn() { return bool(platform->renderer().settings().reflectionCubeMap); }
  std::unique_ptr<lh::app::Platform> platform;
};

TEST_F(MainSceneLighting, TheCubeMapIsCapturedAFaceAFrameAfterTheFirstFrame) {
  const std::vector<int> first = cubeFacesOfFrames(1);
  EXPECT_EQ(first, std::vector<int>{-1}) << "the first frame draws no cube face";
  EXPECT_FALSE(reflectionsOn()) << "no reflections of faces not drawn yet";
  EXPECT_EQ(cubeFacesOfFrames(5), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(reflectionsOn());
  EXPECT_EQ(cubeFacesOfFrames(3), (std::vector<int>{5, -1, -1}));
  EXPECT_TRUE(reflectionsOn());
  EXPECT_EQ(platform->renderer().settings().reflectionCubeMap, lh::textureResource("Cubemap"));
}

TEST_F(MainSceneLighting, ANewCaptureDuringOneStartsAgainFromTheFirstFace) {
  Init* init = Init::current();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(cubeFacesOfFrames(4), (std::vector<int>{-1, 0, 1, 2}));
  init->RenderCubeMap();
  EXPECT_EQ(cubeFacesOfFrames(8), (std::vector<int>{0, 1, 2, 3, 4, 5, -1, -1}));
  EXPECT_TRUE(reflectionsOn());
}

}  // namespace
}  // namespace lh::drive
