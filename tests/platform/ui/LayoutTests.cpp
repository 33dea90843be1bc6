// Rects land where a designer working at 1920 x 1080 expects them on screens of other shapes.
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "UiFixture.h"

namespace lh::test {
namespace {

using LayoutTest = UiTest;

// Screen pixels per canvas unit when matching width and height half and half.
float blendScale(float width, float height) {
  return std::sqrt(width / 1920.0f * (height / 1080.0f));
}

struct ScreenCase {
  int width, height;
};
const ScreenCase kScreens[] = {{1920, 1080}, {2340, 1080}, {1440, 1080}, {1280, 720}, {2400, 1080}};

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeightLogarithmically) {
  for (float match : {0.0f, 0.5f, 1.0f}) {
    canvas->matchWidthOrHeight = match;
    for (const ScreenCase& s : kScreens) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " match " << match);
      const float expected =
          std::pow(s.width / 1920.0f, 1.0f - match) * std::pow(s.height / 1080.0f, match);
      EXPECT_NEAR(canvas->scaleFor({float(s.width), float(s.height)}), expected, 1e-5f);
    }
  }
  canvas->scaleWithScreenSize = false;
  canvas->scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(canvas->scaleFor({640, 480}), 2.0f);
}

// Expanding to fit scales by the shorter side, so the whole 1920 x 1080 design is on screen and
// the longer side gains room: 21:9 gets 1080 units of height, 4:3 gets 1920 of width.
TEST_F(LayoutTest, ExpandedCanvasKeepsTheWholeReferenceOnScreen) {
  canvas->expandToFit = true;
  canvas->matchWidthOrHeight = 0.0f;  // not consulted
  struct Case {
    ScreenCase screen;
    float scale;
  };
  for (const Case& c : {Case{{1920, 1080}, 1.0f}, Case{{2400, 1080}, 1.0f},
                        Case{{2520, 1080}, 1.0f}, Case{{1600, 720}, 720.0f / 1080.0f},
                        Case{{1280, 720}, 720.0f / 1080.0f}, Case{{1440, 1080}, 0.75f}}) {
    const glm::vec2 screen{float(c.screen.width), float(c.screen.height)};
    SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
    const float scale = canvas->scaleFor(screen);
    EXPECT_NEAR(scale, c.scale, 1e-5f);
    EXPECT_GE(screen.x / scale, 1920.0f - 0.01f);
    EXPECT_GE(screen.y / scale, 1080.0f - 0.01f);
  }
}

// The positions the game writes: list rows at (25, -175 - 168k) from the top left of the list,
// the controls moved out of sight at (0, -450), and the gear-down button of the tilt scheme,
// size (148, 85) at (-119.1, 121.2) from the bottom right.
TEST_F(LayoutTest, PositionsTheGameWritesLandWhereExpectedOnEveryScreenShape) {
  GameObject& list =
      widget(*canvasObject, "Content", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject* rows[3];
  for (int k = 0; k < 3; ++k) {
    rows[k] = &widget(list, "Job" + std::to_string(k + 1),
                      {{0, 1}, {0, 1}, {0, 0.5f}, {25.0f, -175.0f - 168.0f * k}, {900, 160}});
  }
  GameObject& controls =
      widget(*canvasObject, "Controls", {{0, 0}, {1, 0}, {0.5f, 0}, {0, -450}, {0, 400}});
  GameObject& gearDown =
      widget(*canvasObject, "Down", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-119.1f, 121.2f}, {148, 85}});

  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    screen(s.width, s.height);
    ui->layout();
    const float k = blendScale(float(s.width), float(s.height));
    const float w = float(s.width), h = float(s.height);
    for (int i = 0; i < 3; ++i) {
      const auto corners = rectOf(*rows[i]).screenCorners();
      // Left edge mid-height is the pivot: 25 in from the left, 175 + 168 i down from the top.
      EXPECT_NEAR(corners[0].x, 25.0f * k, 1e-3f);
      EXPECT_NEAR((corners[0].y + corners[1].y) * 0.5f, h - (175.0f + 168.0f * i) * k, 1e-2f);
      EXPECT_NEAR(corners[1].y - corners[0].y, 160.0f * k, 1e-3f);
    }
    const auto bar = rectOf(controls).screenCorners();
    EXPECT_NEAR(bar[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(bar[2].x, w, 1e-2f);
    EXPECT_NEAR(bar[0].y, -450.0f * k, 1e-2f);
    EXPECT_NEAR(bar[1].y, -50.0f * k, 1e-2f);  // the top edge 50 units below the screen
    const glm::vec2 centre = centreOf(gearDown);
    EXPECT_NEAR(centre.x, w - 119.1f * k, 1e-2f);
    EXPECT_NEAR(centre.y, 121.2f * k, 1e-2f);
    const auto button = rectOf(gearDown).screenCorners();
    EXPECT_NEAR(button[2].x - button[0].x, 148.0f * k, 1e-3f);
    EXPECT_NEAR(button[2].y - button[0].y, 85.0f * k, 1e-3f);
  }
}

TEST_F(LayoutTest, StretchedAnchorsFollowTheParentAndPivotPlacesTheRect) {
  struct Case {
    Place place;
    glm::vec2 min, max;  // expected screen corners at 1920 x 1080
  };
  const Case cases[] = {
      {{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}}, {20, 10}, {1900, 1070}},
      {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50}}, {970, 560}, {1070, 610}},
      {{{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {10, 20}, {100, 50}}, {870, 510}, {970, 560}},
      {{{0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 100}}, {30, 940}, {230, 1040}},
      {{{0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 5}, {0, 60}}, {480, 5}, {1440, 65}},
  };
  for (const Case& c : cases) {
    GameObject& object = widget(*canvasObject, "W", c.place);
    ui->layout();
    const auto corners = rectOf(object).screenCorners();
    EXPECT_NEAR(corners[0].x, c.min.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, c.min.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, c.max.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, c.max.y, 1e-3f);
    object.setActive(false);
  }
}

TEST_F(LayoutTest, ScaleAndRotationOfTheTransformApplyAroundThePivot) {
  GameObject& parent = widget(*canvasObject, "Piece",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 100}});
  GameObject& child = widget(parent, "Icon", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 10}});
  parent.transform().setLocalScale({0, 0, 1});
  ui->layout();
  for (glm::vec2 corner : rectOf(child).screenCorners()) {
    EXPECT_NEAR(corner.x, 1060.0f, 1e-3f);  // everything collapses onto the parent's pivot
    EXPECT_NEAR(corner.y, 540.0f, 1e-3f);
  }
  EXPECT_FALSE(rectOf(parent).containsScreenPoint({1060, 540}));

  parent.transform().setLocalScale({1, 1, 1});
  child.transform().setLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
  ui->layout();
  // Turned half a turn about its pivot (the parent's bottom-left corner at 960, 490).
  const auto corners = rectOf(child).screenCorners();
  EXPECT_NEAR(corners[0].x, 960.0f, 1e-3f);
  EXPECT_NEAR(corners[2].x, 940.0f, 1e-3f);
  EXPECT_NEAR(corners[2].y, 480.0f, 1e-3f);
}

TEST_F(LayoutTest, MovingThroughLocalPositionUpdatesTheAnchoredPosition) {
  GameObject& brake =
      widget(*canvasObject, "Brake", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-200, 100}, {100, 100}});
  ui->layout();
  // Local position is the pivot relative to the parent's pivot (the canvas centre).
  EXPECT_NEAR(brake.transform().localPosition().x, 960.0f - 200.0f, 1e-3f);
  glm::vec3 local = brake.transform().localPosition();
  local.x -= 17.7f;
  brake.transform().setLocalPosition(local);
  ui->layout();
  EXPECT_NEAR(rectOf(brake).anchoredPosition.x, -217.7f, 1e-3f);
  EXPECT_NEAR(rectOf(brake).anchoredPosition.y, 100.0f, 1e-3f);
  rectOf(brake).anchoredPosition = {0, 0};
  ui->layout();
  EXPECT_NEAR(brake.transform().localPosition().x, 960.0f, 1e-3f);
}

TEST_F(LayoutTest, HiddenWidgetsAreNotLaidOutOrDrawn) {
  GameObject& shown = panel(*canvasObject, "Shown", {});
  GameObject& hidden = panel(*canvasObject, "Hidden", {});
  panel(hidden, "Child", {});
  hidden.setActive(false);
  ui->layout();
  EXPECT_EQ(ui->drawnGraphicCount(), 1u);
  shown.getComponent<UiImage>()->enabled(false);
  ui->layout();
  EXPECT_EQ(ui->drawnGraphicCount(), 0u);
}

}  // namespace
}  // namespace lh::test
