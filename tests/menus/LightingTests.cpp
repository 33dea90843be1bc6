// The drive's lighting on the real scene "Main": the night exposure of the colour grading, the
// reflection intensity and the reflections rendered again as the light changes.
#include "drive/Init.h"
#include "menus/MainSceneRig.h"

#include "platform/render/Camera.h"
#include "platform/sky/SkyCycle.h"

#include <algorithm>

namespace lh::menus {

namespace {

class Lighting : public MainSceneRig {
 protected:
  static drive::Init& init() { return *drive::Init::current(); }
  static lh::SkyCycle& sky() { return *at<lh::SkyCycle>("Assets/Sky Dome"); }
  // The clock set to `hour` and the lighting brought up to date as its routine does.
  static void setHour(float hour) {
    sky().hour(hour);
    sky().recompute();
    init().UpdateReflectionIntensity();
  }
  static int cubeFacesRendered() {
    const auto& views = renderer().stats().views;
    return int(std::count_if(views.begin(), views.end(),
                             [](const lh::ViewStats& view) { return view.cubeFace >= 0; }));
  }
};

}  // namespace

TEST_F(Lighting, GradedNightsAreExposedUpAndDaysAreNot) {
  startDrive([] { state::Prefs::ColorGrading(true); });
  setHour(12);
  ASSERT_FLOAT_EQ(sky().dayFactor(), 1.0f);
  EXPECT_EQ(init().exposure, 0.0f);
  EXPECT_TRUE(init().daySet);
  EXPECT_TRUE(sky().highDynamicRange);
  setHour(0.5f);
  ASSERT_FLOAT_EQ(sky().dayFactor(), 0.0f);
  EXPECT_FLOAT_EQ(init().exposure, 1.5f);
  EXPECT_TRUE(init().nightSet);
  ASSERT_TRUE(init().behaviour);
  EXPECT_FLOAT_EQ(init().behaviour->settings.postExposure, 1.5f);
  EXPECT_FALSE(init().behaviour->settings.bloom) << "bloom rests at night";
}

TEST_F(Lighting, ReflectionsFollowTheTimeOfDayAndNeverFallBelowAQuarter) {
  startDrive();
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

}  // namespace lh::menus
