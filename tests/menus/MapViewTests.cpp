/*
 * Plays the map view of the opened menu as a player and as other code would: queued touches and
 * wheel notches go through the input system, while some cases write the position and zoom fields
 * directly. Either way the map clamps its fields, then moves the rig and sets the camera's field
 * of view from them. The cases check the fields, and some also the rig and camera. Queued input
 * arrives only when a frame runs, so each gesture needs its own frames before its result can be
 * read.
 */
#include "MenuRig.h"

#include "menus/OnSettingsEnableLinks.h"
#include "menus/OrbitMap.h"

#include <glm/vec3.hpp>

namespace lh::menus {

namespace {

class MapView : public MenuRig {
 protected:
  void SetUp() override {
    MenuRig::SetUp();
    // The panel is activated directly, without the pause button; the frame after it lets the
    // opened menu settle before the map is looked up.
    lh::find(kMenuPath)->setActive(true);
    frames(1);
    map = lh::find(kMenuPath + "/Navigation/Nav/RawImage")->getComponent<OrbitMap>();
    ASSERT_NE(map, nullptr);
  }
  static glm::vec3 rig() { return lh::find(kMenuMapRig)->transform().localPosition(); }
  // The zoom is the camera's field of view in degrees, so a smaller distance is a closer view.
  static float fieldOfView() {
    return lh::find(std::string(kMenuMapRig) + "/MenuNavCam")
        ->getComponent<lh::Camera>()
        ->fieldOfView;
  }
  // Fingers (id, from, to) moved in one frame while the map is pressed.
  void touchFrame(std::initializer_list<std::tuple<int, glm::vec2, glm::vec2>> moves) {
    // The press is set by hand because a touch pans or zooms only while the map counts as pressed.
    map->clicked = true;
    lh::Input::queue([moves] {
      for (const auto& [id, from, to] : moves) lh::Input::touchDown(id, from);
    });
    // Down, move and up each get a frame of their own, so the movement is measured from the
    // finger's starting point.
    frames(1);
    lh::Input::queue([moves] {
      for (const auto& [id, from, to] : moves) {
        if (from != to) lh::Input::touchMove(id, to);  // a finger held still sends no move
      }
    });
    frames(1);
    lh::Input::queue([moves] {
      for (const auto& [id, from, to] : moves) lh::Input::touchUp(id, to);
    });
    frames(1);
  }
  inline static const std::string kMenuPath = "UI/SettingsPanel";
  OrbitMap* map = nullptr;
};

// The depth of -5 is the one MenuRig gave the rig; the map sets only x and y.
TEST_F(MapView, StartsAtItsPlaceAndZoomAndShowsTheMapCamerasPicture) {
  EXPECT_EQ(map->distance, 70.0f);
  EXPECT_EQ(rig(), glm::vec3(1039, -1065, -5)) << "the rig keeps its depth";
  EXPECT_EQ(fieldOfView(), 70.0f);
}

TEST_F(MapView, TheLimitsWidenAsTheMapZoomsIn) {
  struct Case {
    float distance;  // asked for
    float clampedDistance;
    float lowX, highX, lowY, highY;
  };
  // z = (90 - distance) / 50 x 100; x in [790 - 7z, 1200], y in [-1500 - 2z, -1245 + 8z].
  for (const Case& c : {Case{120, 90, 790, 1200, -1500, -1245},
                        Case{90, 90, 790, 1200, -1500, -1245}, Case{65, 65, 440, 1200, -1600, -845},
                        Case{40, 40, 90, 1200, -1700, -445}, Case{10, 40, 90, 1200, -1700, -445}}) {
    // Asking far beyond both ends makes each limit show as an exact value. At 65, z = 50, so x
    // stops at 790 - 350 = 440 and y at -1500 - 100 = -1600.
    for (const glm::vec2 asked : {glm::vec2(-1e5f, -1e5f), glm::vec2(1e5f, 1e5f)}) {
      // The job board writes the fields directly; the next SetOrbit applies the limits.
      map->distance = c.distance;
      map->m_orbitX = asked.x;
      map->m_orbitY = asked.y;
      map->SetOrbit();
      const bool low = asked.x < 0;
      // The distance is clamped before the limits are derived from it: 120 counts as 90 and gives
      // z = 0, where the raw value would give z = -60 and a low x of 1210.
      EXPECT_FLOAT_EQ(map->distance, c.clampedDistance) << c.distance;
      EXPECT_FLOAT_EQ(map->m_orbitX, low ? c.lowX : c.highX) << c.distance;
      EXPECT_FLOAT_EQ(map->m_orbitY, low ? c.lowY : c.highY) << c.distance;
      EXPECT_EQ(rig(), glm::vec3(map->m_orbitX, map->m_orbitY, -5)) << c.distance;
      EXPECT_FLOAT_EQ(fieldOfView(), c.clampedDistance) << c.distance;
    }
  }
}

TEST_F(MapView, TheBoardsWritesAreLimitedAtTheNextFrame) {
  map->m_orbitX = 5000;
  map->m_orbitY = 5000;
  map->distance = 5;
  frames(1);
  EXPECT_EQ(map->distance, 40.0f);
  EXPECT_EQ(map->m_orbitX, 1200.0f);
  EXPECT_EQ(map->m_orbitY, -445.0f);
}

TEST_F(MapView, OneFingerPansAgainstItsMovement) {
  // At distance 70 the map may go from 510 to 1200 in x and from -1580 to -925 in y, so neither
  // result is clamped.
  touchFrame({{1, {500, 300}, {510, 295}}});
  // d = (10, -5): x -= 10 x 20 x 0.1, y -= -5 x 20 x 0.1.
  EXPECT_FLOAT_EQ(map->m_orbitX, 1039.0f - 20.0f);
  EXPECT_FLOAT_EQ(map->m_orbitY, -1065.0f + 10.0f);
}

TEST_F(MapView, FingersPanOnlyWhileTheMapIsPressed) {
  lh::Input::queue([] { lh::Input::touchDown(1, {500, 300}); });
  frames(1);
  // Cleared after the touch has landed and before it moves; a pressed map would have panned by 100
  // x 20 x 0.1 = 200.
  map->clicked = false;
  lh::Input::queue([] { lh::Input::touchMove(1, {600, 300}); });
  frames(1);
  EXPECT_FLOAT_EQ(map->m_orbitX, 1039.0f);
}

TEST_F(MapView, SpreadingTwoFingersZoomsInAndStopsAtTheClosestView) {
  // 200 pixels apart, then 260: zoomFactor = 200 - 260, distance += -60 x 0.6.
  touchFrame({{1, {400, 300}, {370, 300}}, {2, {600, 300}, {630, 300}}});
  EXPECT_FLOAT_EQ(map->zoomFactor, -60.0f);
  EXPECT_FLOAT_EQ(map->distance, 40.0f) << "70 - 36 would pass the closest view";
  // The fingers close from 260 to 240 pixels apart, so zoomFactor is 20 and the distance grows by
  // 20 x 0.6 = 12.
  touchFrame({{1, {370, 300}, {380, 300}}, {2, {630, 300}, {620, 300}}});
  EXPECT_FLOAT_EQ(map->distance, 40.0f + 12.0f) << "pinching zooms out";
}

TEST_F(MapView, WithTwoFingersTheMovingOneAlonePans) {
  // The gap shrinks from 200 to 190, which as a pinch would give 76; zooming takes two moving
  // fingers.
  touchFrame({{1, {400, 300}, {400, 300}}, {2, {600, 300}, {590, 300}}});
  EXPECT_FLOAT_EQ(map->m_orbitX, 1039.0f + 20.0f);
  EXPECT_FLOAT_EQ(map->distance, 70.0f);
}

TEST_F(MapView, TheMouseWheelZoomsFiveDegreesANotch) {
  lh::Input::queue([] { lh::Input::scroll(2); });
  frames(1);
  EXPECT_FLOAT_EQ(map->distance, 60.0f);
  lh::Input::queue([] { lh::Input::scroll(-10); });
  // Ten notches back from 60 would reach 110, so the widest view of 90 stops it.
  frames(1);
  EXPECT_FLOAT_EQ(map->distance, 90.0f);
}

// The job board aims the map at every opening (its own tests show where); the map alone keeps
// its place.
TEST_F(MapView, TheMapKeepsItsPlaceBetweenOpenings) {
  OnSettingsEnableLinks::reset();
  // At 50 the lowest x is 790 - 560 = 230, so 900 is within the limits and clamping cannot alter
  // it.
  map->m_orbitX = 900;
  map->distance = 50;
  lh::find(kMenuPath)->setActive(false);
  frames(1);
  lh::find(kMenuPath)->setActive(true);
  frames(1);
  EXPECT_FLOAT_EQ(map->m_orbitX, 900.0f);
  EXPECT_FLOAT_EQ(map->distance, 50.0f);
}

}  // namespace

}  // namespace lh::menus
