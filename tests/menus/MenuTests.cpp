/*
 * Opens and closes the in-game menu by its button, its keys or by activating the panel, and checks
 * what follows in the tabs, the sound and the flow of time. Opening sets the time scale to 0;
 * closing starts a fade that raises it step by step until it is exactly 1. The fade waits in game
 * time, so its early steps last longest in real time, and the cases count frames to measure it.
 * The three fixture names are aliases of MenuRig that only group the cases.
 */
#include "MenuRig.h"

#include "menus/MenuChange.h"
#include "menus/MenuEnable.h"
#include "menus/OnSettingsEnable.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

namespace lh::menus {

namespace {

using MenuTabs = MenuRig;

const std::string kMenu = "UI/SettingsPanel";

// The chosen tab has an opaque background (1), the others a fully transparent one (0).
float backgroundAlpha(const std::string& tab) {
  return lh::find(kMenu + "/Header/" + tab)->getComponent<lh::UiImage>()->color.a;
}
std::string icon(const std::string& tab) {
  return lh::find(kMenu + "/Header/" + tab + "/Image")->getComponent<lh::UiImage>()->sprite.name;
}

TEST_F(MenuTabs, ATabsClickMarksItAndShowsItsPanelAlone) {
  click("UI/Pause");
  ASSERT_TRUE(shown(kMenu));
  // The menu opens on Navigation, so starting with Settings makes every click in this row a real
  // change, and each also shows that the previous tab was unmarked.
  for (const char* chosen : {"Settings", "Controls", "Garage", "Navigation"}) {
    click(kMenu + "/Header/" + chosen);
    for (const char* tab : kMenuTabs) {
      const bool isChosen = std::string(tab) == chosen;
      EXPECT_EQ(backgroundAlpha(tab), isChosen ? 1.0f : 0.0f) << chosen << " chosen, " << tab;
      EXPECT_EQ(icon(tab), isChosen ? "Circle" : "RingThin") << chosen << " chosen, " << tab;
      EXPECT_EQ(shown(kMenu + "/" + tab), isChosen) << chosen << " chosen, panel " << tab;
    }
  }
}

TEST_F(MenuTabs, OpeningMarksNavigationAndAnUnknownTabChangesNothing) {
  click("UI/Pause");
  EXPECT_EQ(backgroundAlpha("Navigation"), 1.0f);
  // Garage is chosen first because it is not the opening tab: falling back to Navigation on a bad
  // name would show. The lower-case "navigation" shows that names are matched by case.
  click(kMenu + "/Header/Garage");
  auto* header = lh::find(kMenu + "/Header")->getComponent<MenuChange>();
  for (const char* other : {"Bogus", "", "navigation"}) {
    header->OnMenuChanged(other);
    header->ShowTab(other);
    EXPECT_EQ(backgroundAlpha("Garage"), 1.0f) << other;
    EXPECT_EQ(backgroundAlpha("Navigation"), 0.0f) << other;
    EXPECT_TRUE(shown(kMenu + "/Garage")) << other;
  }
}

using ThePause = MenuRig;

TEST_F(ThePause, OpeningStopsTimeMutesTheDriveAndPlaysTheMenuMusic) {
  driveSound->clip = nullptr;
  click("UI/Pause");
  EXPECT_EQ(lh::Time::timeScale(), 0.0f);
  EXPECT_EQ(lh::Time::fixedDeltaTime(), 0.0f);
  EXPECT_TRUE(driveSound->mute);
  auto* pause = lh::find("UI/Pause")->getComponent<MenuEnable>();
  lh::AudioSource* music = pause->music();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->mute);
  EXPECT_TRUE(music->loop);
  EXPECT_FLOAT_EQ(music->volume, 0.7f);
  ASSERT_TRUE(music->clip);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(shown("Assets/MenuNavigation")) << "the map shows only while the menu is open";

  click(kMenu + "/Header/Close");
  EXPECT_FALSE(shown(kMenu));
  EXPECT_FALSE(driveSound->mute);
  // Asked anew rather than read through the earlier pointer, since the menu has no music source
  // once it is closed.
  EXPECT_EQ(pause->music(), nullptr);
  EXPECT_FALSE(shown("Assets/MenuNavigation"));
}

// Real seconds from closing the menu until the time scale is 1 again, and every scale it took.
struct Fade {
  // Each scale is listed once however many frames it lasted; the final 1 is left out because the
  // loop ends on it.
  std::vector<float> scales;
  double realSeconds = 0;
};

Fade closeAndWatchTheFade() {
  lh::find(kMenu)->setActive(false);
  Fade fade;
  const double closed = lh::Time::realtimeSinceStartup();
  // The limit of 600 frames, ten seconds, turns a fade that never ends into a failed check instead
  // of a hang. The exact comparison with 1 works because the fade finishes on that very value.
  for (int frame = 0; frame < 60 * 10 && lh::Time::timeScale() != 1.0f; ++frame) {
    // Recorded before the frame runs, so the first entry is the scale set by the closing itself.
    if (fade.scales.empty() || fade.scales.back() != lh::Time::timeScale())
      fade.scales.push_back(lh::Time::timeScale());
    MenuRig::frames(1);
  }
  fade.realSeconds = lh::Time::realtimeSinceStartup() - closed;
  return fade;
}

TEST_F(ThePause, ClosingEasesTimeBackInStepsOfAFewHundredthsOfAGameSecond) {
  click("UI/Pause");
  frames(30);  // the pause itself lasts: time stands still
  EXPECT_EQ(lh::Time::timeScale(), 0.0f);
  const Fade fade = closeAndWatchTheFade();
  // 0.06 at once (0.02 plus the first step), then every 0.03 s of game time.
  ASSERT_EQ(fade.scales.size(), 25u);
  // The last entry is 0.06 + 0.04 x 24 = 1.02, just past full speed, after which the scale is set
  // to 1.
  for (std::size_t i = 0; i < fade.scales.size(); ++i)
    EXPECT_NEAR(fade.scales[i], 0.06f + 0.04f * float(i), 1e-4f) << "step " << i;
  EXPECT_EQ(lh::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(lh::Time::fixedDeltaTime(), lh::VehicleSettings::current().fixedTimeStep);
  // The waits are game time: 0.03 s at a scale of 0.06 is half a real second, and the whole
  // fade is sum(0.03 / scale) = 2.4 real seconds plus up to a frame per step.
  EXPECT_GT(fade.realSeconds, 2.4);
  // A wait can end only on a frame, so each of the 25 steps may run up to 1/60 s late; the 0.05 is
  // slack.
  EXPECT_LT(fade.realSeconds, 2.4 + 25.0 / 60 + 0.05);
}

TEST_F(ThePause, TheFirstStepOfTheFadeLastsHalfARealSecond) {
  click("UI/Pause");
  click(kMenu + "/Header/Close");
  // The closing click already ran one frame, so the two checks fall 28 and 34 frames after
  // closing, on either side of the change at about 30.
  frames(27);  // 0.45 s
  EXPECT_NEAR(lh::Time::timeScale(), 0.06f, 1e-4f);
  frames(6);  // 0.55 s
  EXPECT_NEAR(lh::Time::timeScale(), 0.10f, 1e-4f);
}

TEST_F(ThePause, GoingAwayWithTheMenuOpenLeavesTimeRunning) {
  click("UI/Pause");
  // The scene goes with the menu open (quit to the welcome screen).
  lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
  // Checked without running a frame: the time scale outlives the scene, so it has to be restored
  // as the scene goes, with no fade.
  EXPECT_EQ(lh::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(lh::Time::fixedDeltaTime(), lh::VehicleSettings::current().fixedTimeStep);
}

using MenuKeys = MenuRig;

TEST_F(MenuKeys, EscapePAndThePhonesBackKeyOpenAndCloseTheMenu) {
  struct Case {
    const char* key;
    bool toggles;
  };
  for (const Case& c : {Case{"Escape", true}, Case{"P", true}, Case{"AC Back", true},
                        Case{"Q", false}, Case{"Space", false}}) {
    // Both starting states are tried, so a key that could only open or only close would fail.
    for (const bool wasOpen : {false, true}) {
      lh::find(kMenu)->setActive(wasOpen);
      frames(1);
      lh::Input::queue([key = c.key] { lh::Input::keyChange(key, true); });
      frames(1);
      // The state is read after the release, so a key that toggled on both press and release would
      // be caught.
      lh::Input::queue([key = c.key] { lh::Input::keyChange(key, false); });
      frames(1);
      EXPECT_EQ(shown(kMenu), c.toggles ? !wasOpen : wasOpen)
          << c.key << (wasOpen ? " with the menu open" : " with the menu closed");
    }
  }
}

TEST_F(MenuKeys, ThePauseButtonClosesTheMenuItOpened) {
  click("UI/Pause");
  EXPECT_TRUE(menuOpen());
  // The menu has stopped time by now, and the button must still work.
  click("UI/Pause");
  EXPECT_FALSE(menuOpen());
}

}  // namespace

}  // namespace lh::menus
