// The drive's lighting on the real scene "Main": the night exposure of the colour grading, the
// reflection intensity and the reflections captured a face a frame, again as the light changes.
#include "drive/Init.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"

#include <algorithm>
#include <vector>

namespace lh::drive {

namespace {

class Lighting : public lh::test::MainSceneTest {
 protected:
  static DriveLighting& lighting() { return Init::current()->lighting; }
  static lh::SkyCycle& sky() { return *at<lh::SkyCycle>("Assets/Sky Dome"); }
  static lh::Renderer& renderer() { return lh::RenderSystem::current()->renderer(); }
  // The clock set to `hour` and the lighting brought up to date as its routine does.
  static void setHour(float hour) {
    sky().hour(hour);
    sky().recompute();
    lighting().UpdateReflectionIntensity();
  }
  static int cubeFacesRendered() {
    const auto& views = renderer().stats().views;
    return int(std::count_if(views.begin(), views.end(),
                             [](const lh::ViewStats& view) { return view.cubeFace >= 0; }));
  }
  // The cube face drawn in each of the next `count` frames (-1: none that frame; two faces in
  // one frame fail the test at once).
  static std::vector<int> cubeFacesOfFrames(int count) {
    std::vector<int> faces;
    for (int i = 0; i < count; ++i) {
      frames(1);
      int face = -1;
      for (const lh::ViewStats& view : renderer().stats().views) {
        if (view.cubeFace < 0) continue;
        EXPECT_EQ(face, -1) << "two cube faces in frame " << i;
        face = view.cubeFace;
      }
      faces.push_back(face);
    }
    return faces;
  }
  static bool reflectionsOn() { return bool(renderer().settings().reflectionCubeMap); }
};

}  // namespace

TEST_F(Lighting, GradedNightsAreExposedUpAndDaysAreNot) {
  state::Prefs::ColorGrading(true);
  load();
  setHour(12);
  ASSERT_FLOAT_EQ(sky().dayFactor(), 1.0f);
  EXPECT_EQ(lighting().exposure, 0.0f);
  EXPECT_TRUE(lighting().daySet);
  EXPECT_TRUE(sky().highDynamicRange);
  setHour(0.5f);
  ASSERT_FLOAT_EQ(sky().dayFactor(), 0.0f);
  EXPECT_FLOAT_EQ(lighting().exposure, 1.5f);
  EXPECT_TRUE(lighting().nightSet);
  ASSERT_TRUE(lighting().behaviour);
  EXPECT_FLOAT_EQ(lighting().behaviour->settings.postExposure, 1.5f);
  EXPECT_FALSE(lighting().behaviour->settings.bloom) << "bloom rests at night";
}

TEST_F(Lighting, ReflectionsFollowTheTimeOfDayAndNeverFallBelowAQuarter) {
  load();
  setHour(12);
  frames(1);
  EXPECT_FLOAT_EQ(renderer().settings().reflectionIntensity, 1.0f);
  EXPECT_EQ(cubeFacesRendered(), 0) << "the noon reflections are still right";
  setHour(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(renderer().settings().reflectionIntensity, 0.25f);
  // Captured a face a frame, so the refresh never stalls one frame with six views.
  int faces = cubeFacesRendered();
  for (int frame = 0; frame < 6; ++frame) {
    EXPECT_LE(cubeFacesRendered(), 1) << "frame " << frame;
    frames(1);
    faces += cubeFacesRendered();
  }
  EXPECT_EQ(faces, 6) << "the night sky is mirrored, not the day's";
  setHour(0.6f);
  frames(1);
  EXPECT_EQ(cubeFacesRendered(), 0) << "an unchanged light renders nothing again";
}

TEST_F(Lighting, TheCubeMapIsCapturedAFaceAFrameAfterTheFirstFrame) {
  load(0);
  EXPECT_EQ(cubeFacesOfFrames(1), std::vector<int>{-1}) << "the first frame draws no cube face";
  EXPECT_FALSE(reflectionsOn()) << "no reflections of faces not drawn yet";
  EXPECT_EQ(cubeFacesOfFrames(5), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(reflectionsOn());
  EXPECT_EQ(cubeFacesOfFrames(3), (std::vector<int>{5, -1, -1}));
  EXPECT_EQ(renderer().settings().reflectionCubeMap, lh::textureResource("Cubemap"));
}

TEST_F(Lighting, ANewCaptureDuringOneStartsAgainFromTheFirstFace) {
  load(0);
  EXPECT_EQ(cubeFacesOfFrames(4), (std::vector<int>{-1, 0, 1, 2}));
  lighting().RenderCubeMap();
  EXPECT_EQ(cubeFacesOfFrames(8), (std::vector<int>{0, 1, 2, 3, 4, 5, -1, -1}));
  EXPECT_TRUE(reflectionsOn());
}

TEST_F(Lighting, TheUpdateIntervalTheSceneGivesInitIsTheLightings) {
  const lh::ComponentType* type = lh::ComponentRegistry::instance().find("Init");
  ASSERT_NE(type, nullptr);
  const lh::FieldInfo* interval = type->field("shortWait");
  ASSERT_NE(interval, nullptr);
  Init init;
  EXPECT_EQ(interval->read(init), 1.0f) << "a second unless the scene says otherwise";
  interval->write(init, 0.25f);
  EXPECT_FLOAT_EQ(init.lighting.shortWait, 0.25f);
}

}  // namespace lh::drive
