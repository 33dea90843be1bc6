// The driving view's layout on the real scene "Main" and its real UI resources, on the screen
// shapes of phones from 16:9 to 21:9: every touch control lies inside the screen, big enough for
// a thumb, apart from the other controls and clear of the gauges, the job line and the minimap,
// for every control scheme.
#include <gtest/gtest.h>

#include "drive/Init.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"
#include "truck/controls/MobileButtons.h"
#include "truck/controls/SteeringWheel.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lh::app {
namespace {

struct Box {
  std::string path;
  glm::vec2 min, max;  // screen pixels
};

bool overlap(const Box& a, const Box& b) {
  // Half a pixel of rounding is not an overlap.
  return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
         b.min.y < a.max.y - 0.5f;
}

std::string pathOf(const GameObject& object) {
  std::string path = object.name();
  for (const GameObject* up = object.parent(); up; up = up->parent()) {
    path = up->name() + "/" + path;
  }
  return path;
}

Box boxOf(const GameObject& object) {
  const auto corners = object.getComponent<RectTransform>()->screenCorners();
  Box box{pathOf(object), corners[0], corners[0]};
  for (const glm::vec2& c : corners) {
    box.min = glm::min(box.min, c);
    box.max = glm::max(box.max, c);
  }
  return box;
}

bool isTouchControl(const GameObject& object) {
  return object.getComponent<Selectable>() || object.getComponent<truck::SteeringWheel>();
}

// The controls the player can touch now (shown, not scaled away), under the UI root. The orbit
// area behind everything is the view itself, not a control.
void collectControls(const GameObject& object, std::vector<Box>& out) {
  if (!object.activeSelf() || object.name() == "OrBitArea") return;
  if (isTouchControl(object) && object.getComponent<RectTransform>()) {
    const Box box = boxOf(object);
    if (box.max.x - box.min.x > 1 && box.max.y - box.min.y > 1) out.push_back(box);
    return;  // a control's own parts are not controls of their own
  }
  for (const auto& child : object.children()) collectControls(*child, out);
}

// Millimetres a pixel takes on a 6.5 inch 2400 x 1080 phone.
const float kMillimetresPerPixel = 6.5f * 25.4f / std::hypot(2400.0f, 1080.0f);
// The platforms recommend 7 to 9 mm for a touch target; 5 mm is the floor below which thumbs
// miss often. The gear buttons of the manual gearbox are the smallest, at 85 units (5.3 mm);
// the round cab buttons are 100 to 110 units (6.3 to 6.9 mm).
constexpr float kSmallestTouchMillimetres = 5.0f;

struct Scheme {
  int controller;  // 0 buttons, 1 tilt, 2 steering wheel
  const char* gear;
};

class HudLayout : public lh::test::MainSceneTest, public ::testing::WithParamInterface<Scheme> {
 protected:
  void SetUp() override {
    fresh();
    state::Prefs::Controller(GetParam().controller);
    state::Prefs::Gear(GetParam().gear);
  }
  static void play(float seconds) {
    for (int i = 0; i < int(seconds * 60.0f); ++i) {
      Input::beginFrame();
      Engine::instance().frame(1.0 / 60);
    }
  }
  // The drive as the player sees it once the engine runs and the dashboard has slid in.
  void startDriving() {
    load(0);
    play(1.0f);
    if (GameObject* decline = find("UI/Consent/Panel/Decline");
        decline && decline->activeInHierarchy())
      decline->getComponent<Button>()->onClick.invoke();
    play(1.0f);
    drive::Init::current()->vehicle()->StartEngine(false);
    drive::Init::current()->StartEngine();
    play(6.0f);
  }
  // The layout a drive started on a screen of that size has: the control scheme places some
  // buttons from where others stand, so it is applied again at the size.
  static std::vector<Box> layOut(int width, int height) {
    Screen::size(width, height);
    UiSystem::current()->layout();
    find("UI/Controls")
        ->getComponent<truck::MobileButtons>()
        ->ChangeController(state::Prefs::Controller());
    UiSystem::current()->layout();
    std::vector<Box> controls;
    collectControls(*find("UI"), controls);
    return controls;
  }
};

struct Size {
  int width, height;
};
constexpr Size kPhones[] = {{1280, 720}, {1600, 720}, {1920, 1080}, {2400, 1080}, {2520, 1080}};

// What no control may cover: the gauges, the job line under them and the minimap.
constexpr const char* kDisplays[] = {"UI/DashBoard/RPM", "UI/DashBoard/BottomBg",
                                     "UI/DashBoard/Fuel", "UI/DashBoard/TruckDamage", "UI/NavMask"};

// The smallest side of the controls, in millimetres on the 6.5 inch 2400 x 1080 phone.
float smallestSide(const std::vector<Box>& controls, std::string& which) {
  float smallest = 1e9f;
  for (const Box& c : controls) {
    const float side = std::min(c.max.x - c.min.x, c.max.y - c.min.y) * kMillimetresPerPixel;
    if (side < smallest) {
      smallest = side;
      which = c.path;
    }
  }
  return smallest;
}

TEST_P(HudLayout, TouchControlsAreThumbSizedOnScreenApartFromEachOtherAndTheGauges) {
  startDriving();
  std::string which;
  const float smallest = smallestSide(layOut(2400, 1080), which);
  std::printf("smallest touch target on a 6.5\" 2400x1080 phone: %s, %.1f mm\n", which.c_str(),
              double(smallest));
  EXPECT_GE(smallest, kSmallestTouchMillimetres) << which;
  for (const Size& size : kPhones) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    const std::vector<Box> controls = layOut(size.width, size.height);
    ASSERT_GE(controls.size(), 12u) << "the drive's controls are all there";
    for (const Box& c : controls) {
      EXPECT_GE(c.min.x, 0.0f) << c.path;
      EXPECT_GE(c.min.y, 0.0f) << c.path;
      EXPECT_LE(c.max.x, float(size.width)) << c.path;
      EXPECT_LE(c.max.y, float(size.height)) << c.path;
      for (const Box& other : controls) {
        if (&other < &c) {
          EXPECT_FALSE(overlap(c, other)) << c.path << " overlaps " << other.path;
        }
      }
      for (const char* display : kDisplays) {
        const Box shown = boxOf(*find(display));
        EXPECT_FALSE(overlap(c, shown)) << c.path << " covers " << display;
      }
    }
  }
}

std::string schemeName(const ::testing::TestParamInfo<Scheme>& info) {
  static const char* const names[] = {"Buttons", "Tilt", "Wheel"};
  return std::string(names[info.param.controller]) + info.param.gear;
}

INSTANTIATE_TEST_SUITE_P(Schemes, HudLayout,
                         ::testing::Values(Scheme{0, "Auto"}, Scheme{1, "Auto"}, Scheme{2, "Auto"},
                                           Scheme{2, "Manual"}),
                         schemeName);

}  // namespace
}  // namespace lh::app
