// The settings and controls pages on the real scene "Main": every control applies its setting
// to the running drive at once and saves it, opening the menu shows the saved settings without
// applying them again, and the quality presets change what they say they change.
#include "drive/Init.h"
#include "menus/MainSceneRig.h"
#include "menus/OnSettingsEnable.h"
#include "menus/SettingMenuButtons.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/services/ConsentService.h"
#include "platform/sky/SkyCycle.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "truck/controls/MobileButtons.h"
#include "truck/controls/SteeringWheel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lh::menus {

namespace {

// Ends in a slash so that control paths can be appended. It is a plain character pointer, so one
// side of each join has to be a std::string.
constexpr const char* kPanel = "UI/SettingsPanel/";

// Reaches the menu's controls and the parts of the running drive they act on. The helpers need a
// started drive, and each startDrive closes the scene before loading it anew, so pointers taken
// from one drive must not be used in the next.
class Settings : public MainSceneRig {
 protected:
  static lh::Toggle* toggle(const std::string& path) { return at<lh::Toggle>(kPanel + path); }
  static lh::Slider* slider(const std::string& path) { return at<lh::Slider>(kPanel + path); }
  static drive::Init& init() { return *drive::Init::current(); }
  // Looked up at each call, so it belongs to the drive now loaded.
  static lh::GameObject* mainCamera() {
    return lh::Engine::instance().scene().findWithTag("MainCamera");
  }
  static lh::VehicleController& truck() { return *init().vehicle(); }
  // The first material of the truck's body, which the presets dress.
  static lh::MaterialDesc& truckBody() {
    lh::GameObject* body = init().truck->find("Chassis/Body");
    return *renderer().material(body->getComponent<lh::MeshRenderer>()->sharedMaterial());
  }
  static lh::MaterialDesc& road() { return *renderer().material(lh::materialNamed("Road")); }
  // The countryside regions: the children of "Map" with a ground.
  static std::vector<lh::GameObject*> regions() {
    // The pointers are borrowed from the scene and hold only until it is closed. Children of "Map"
    // without a ground are left out.
    std::vector<lh::GameObject*> found;
    for (const auto& region : find("Map")->children()) {
      if (region->find("Ground")) found.push_back(region.get());
    }
    return found;
  }
  // Opens the page's tab ("Settings/..." or "Controls/...") of the open menu, as the player does.
  static void showPage(const std::string& path) {
    // Takes the part before the first slash: "Controls/Gear/Auto" gives "Controls". With no slash
    // the whole text is the tab, so plain "Settings" works too.
    const std::string tab = path.substr(0, path.find('/'));
    at<lh::Button>(kPanel + ("Header/" + tab))->click();
    frames(1);
  }
  // Taps a toggle of a page in the open menu.
  static void tap(const std::string& path) {
    // The page has to be open before its toggle is tapped, as a player could not reach it
    // otherwise.
    showPage(path);
    lh::Toggle* control = toggle(path);
    // In a helper this assertion leaves only the helper; the calling test goes on.
    ASSERT_NE(control, nullptr) << path;
    control->click();
    frames(1);
  }
};

// One row of the table: a toggle and two checks run after it is tapped, one reading the store and
// one reading the running drive. The clips rows have a `saved` that is always true, because their
// choice is checked through the consent status alone.
struct ToggleCase {
  const char* control;  // under "UI/SettingsPanel"
  std::function<bool()> saved;
  std::function<bool()> applied;
};

}  // namespace

// Every toggle of both pages, from the other choice of its row to this one.
TEST_F(Settings, EveryToggleAppliesItsSettingAtOnceAndSavesIt) {
  startDrive();
  // Demands the given state of each region that has grass; a region without any passes.
  const auto grassShown = [](bool shown) {
    for (lh::GameObject* region : regions()) {
      lh::GameObject* grass = region->find("Grass");
      if (grass && grass->activeSelf() != shown) return false;
      if (!region->find("Ground")->activeSelf()) return false;  // the ground always stays
    }
    return true;
  };
  // The status belongs to the local service, hence the cast; with another service in place it
  // would throw and fail the test.
  const auto consent = [] {
    return dynamic_cast<lh::LocalConsentService&>(lh::ConsentService::current()).status();
  };
  const auto sunShadows = [] { return at<lh::Light>("Assets/Sky Dome/Light")->shadows; };
  // Null when the camera has no post effects, so the checks test it before reading the settings.
  const auto post = [] { return mainCamera()->getComponent<lh::PostEffects>(); };
  // The cases share one drive, so their order matters. Colour grading is turned off while bloom is
  // still on, which keeps the post effects on the camera; turning bloom off after that leaves none
  // and the component is gone. The resolution rows save a divisor, not a percentage: "75" saves
  // 1.5, which draws at 1 / 1.5, about 0.667.
  const std::vector<ToggleCase> cases = {
      {"Settings/Graphics/Low", [] { return state::Prefs::Quality() == "Low"; },
       [&] {
         // Low has to show in three places: the renderer's level, the truck's highlights and the
         // shader of the road.
         return renderer().quality().level == 0 &&
                truckBody().isKeywordEnabled("_SPECULARHIGHLIGHTS_OFF") &&
                road().shader == "Mobile/Diffuse";
       }},
      {"Settings/Graphics/Medium", [] { return state::Prefs::Quality() == "Medium"; },
       [&] {
         return renderer().quality().level == 3 && road().shader == "Standard (Specular setup)";
       }},
      {"Settings/Graphics/High", [] { return state::Prefs::Quality() == "High"; },
       [&] {
         // High has to undo what Low did to the truck. The fallback of -1 keeps a missing property
         // from passing as 1.
         return renderer().quality().level == 6 &&
                !truckBody().isKeywordEnabled("_SPECULARHIGHLIGHTS_OFF") &&
                truckBody().getFloat("_SpecularHighlights", -1) == 1;
       }},
      {"Settings/Resolution/50", [] { return state::Prefs::Resolution() == 2; },
       [&] { return renderer().renderScale() == 0.5f; }},
      {"Settings/Resolution/75", [] { return state::Prefs::Resolution() == 1.5f; },
       [&] { return std::abs(renderer().renderScale() - 2.0f / 3.0f) < 0.01f; }},
      {"Settings/Resolution/100", [] { return state::Prefs::Resolution() == 1; },
       [&] { return renderer().renderScale() == 1; }},
      {"Settings/Shadows/Off", [] { return state::Prefs::Shadows() == "Off"; },
       [&] { return sunShadows() == lh::ShadowMode::Off; }},
      {"Settings/Shadows/On", [] { return state::Prefs::Shadows() == "On"; },
       [&] { return sunShadows() == lh::ShadowMode::Hard; }},
      {"Settings/Grass/Off", [] { return state::Prefs::Grass() == "Off"; },
       [&] { return grassShown(false); }},
      {"Settings/Grass/On", [] { return state::Prefs::Grass() == "On"; },
       [&] { return grassShown(true); }},
      {"Settings/ImageEffects/On", [] { return state::Prefs::ColorGrading(); },
       [&] { return post() && post()->settings.colorGrading; }},
      {"Settings/Bloom/On", [] { return state::Prefs::Bloom(); },
       [&] { return post() && post()->settings.bloom; }},
      {"Settings/ImageEffects/Off", [] { return !state::Prefs::ColorGrading(); },
       [&] { return post() && !post()->settings.colorGrading; }},
      {"Settings/Bloom/Off", [] { return !state::Prefs::Bloom(); }, [&] { return !post(); }},
      {"Settings/Clips/Off", [] { return true; },
       [&] { return consent() == lh::LocalConsentService::Status::Denied; }},
      {"Settings/Clips/On", [] { return true; },
       [&] { return consent() == lh::LocalConsentService::Status::Granted; }},
      {"Controls/Gear/Manual", [] { return state::Prefs::Gear() == "Manual"; },
       [&] {
         // The two gear controls trade places: the manual one appears as the automatic one is
         // switched off.
         return !truck().automaticGear && shown("UI/Controls/ManualGear") &&
                !find("UI/Controls/Gear")->activeSelf();
       }},
      {"Controls/Gear/Auto", [] { return state::Prefs::Gear() == "Auto"; },
       [&] { return truck().automaticGear && find("UI/Controls/Gear")->activeSelf(); }},
      {"Controls/Controllers/Tilt", [] { return state::Prefs::Controller() == 1; },
       [&] { return at<truck::MobileButtons>("UI/Controls")->controllerType == 1; }},
      {"Controls/Controllers/Button", [] { return state::Prefs::Controller() == 0; },
       [&] { return at<truck::MobileButtons>("UI/Controls")->controllerType == 0; }},
      {"Controls/Controllers/Steering", [] { return state::Prefs::Controller() == 2; },
       [&] { return at<truck::MobileButtons>("UI/Controls")->controllerType == 2; }},
      {"Controls/Camera/Cab", [] { return state::Prefs::Camera() == 0; },
       [&] {
         // The label does not follow the index: view 0 reads "3/3".
         return mainCamera()->getComponent<lh::VehicleCamera>()->viewIndex() == 0 &&
                at<lh::Text>("UI/DashBoard/Change Camera Button/Text")->text == "3/3";
       }},
      {"Controls/Camera/LookAt", [] { return state::Prefs::Camera() == 2; },
       [&] { return mainCamera()->getComponent<lh::VehicleCamera>()->viewIndex() == 2; }},
  };
  // Opened once for all cases, so each setting has to take effect while the menu holds time at 0.
  openMenu();
  frames(1);
  for (const ToggleCase& c : cases) {
    SCOPED_TRACE(c.control);
    // From the row's other choice first, so that this tap is a real change.
    showPage(c.control);
    lh::Toggle* control = toggle(c.control);
    ASSERT_NE(control, nullptr);
    if (control->isOn) {
      // The toggles under the same parent form the row; children without a toggle, such as a
      // label, are passed over. One click on a partner is enough to turn this toggle off.
      for (const auto& other : control->gameObject().parent()->children()) {
        auto* partner = other->getComponent<lh::Toggle>();
        if (partner && partner != control) {
          partner->click();
          break;
        }
      }
    }
    tap(c.control);
    // Read before the two checks so that a failure tells whether the tap itself was lost or only
    // its effect.
    EXPECT_TRUE(control->isOn);
    EXPECT_TRUE(c.saved());
    EXPECT_TRUE(c.applied());
  }
}

TEST_F(Settings, SlidersAndTheClockButtonApplyAtOnceAndSave) {
  startDrive();
  openMenu();
  frames(1);
  showPage("Settings");
  // No frame runs between moving a slider and reading the results, so saving and applying must
  // both happen inside setValue.
  slider("Settings/Sound/Slider")->setValue(0.3f);
  EXPECT_FLOAT_EQ(state::Prefs::Audio(), 0.3f);
  EXPECT_FLOAT_EQ(lh::AudioListener::volume(), 0.3f);

  auto* wheel = at<truck::SteeringWheel>("UI/Controls/SteeeringWheel/Steering Wheel");
  // Read before the slider moves, because the expected lock is measured from it: 0.4 x 200 = 80
  // degrees less.
  const float lock = wheel->maximumSteeringAngle;
  showPage("Controls");
  slider("Controls/Sensitivity/Slider")->setValue(0.4f);
  EXPECT_FLOAT_EQ(state::Prefs::Sensitivity(), 0.4f);
  EXPECT_FLOAT_EQ(at<truck::MobileButtons>("UI/Controls")->sensitivity, 0.4f);
  EXPECT_FLOAT_EQ(wheel->maximumSteeringAngle, lock - 0.4f * 200.0f) << "less turning at full lock";

  auto* sky = at<lh::SkyCycle>("Assets/Sky Dome");
  // Taken before showPage, which runs a frame. The exact difference below therefore also shows
  // that the clock does not advance by itself while the menu is open.
  const std::int64_t before = sky->ticks();
  showPage("Settings");
  auto* time = at<lh::Button>(std::string(kPanel) + "Settings/Time/Button");
  for (int i = 0; i < 5; ++i) time->click();
  // A tick is 100 nanoseconds, so an hour is 3600 x 10,000,000 = 36,000,000,000 ticks. The LL
  // suffix keeps the product in 64 bits.
  EXPECT_EQ(sky->ticks() - before, 5 * 36'000'000'000LL) << "five presses, five hours";
}

TEST_F(Settings, OpeningTheMenuShowsTheSavedSettingsWithoutApplyingThem) {
  // These are saved before the scene loads, so the drive itself starts with them and the menu has
  // only to show them.
  startDrive([] {
    state::Prefs::Quality("Medium");
    state::Prefs::Controller(1);
    state::Prefs::Gear("Manual");
    state::Prefs::Shadows("Off");
    state::Prefs::Grass("Off");
    state::Prefs::Audio(0.25f);
    state::Prefs::Sensitivity(-0.2f);
    state::Prefs::Resolution(2);
    state::Prefs::Camera(0);
  });
  // Changed behind the menu's back: opening must show them, not put them into effect.
  state::Prefs::Quality("Ultra");
  // Neither "Ultra" nor 7 is a choice on the pages, so applying or saving what the menu shows
  // would replace them and be noticed.
  state::Prefs::Controller(7);
  // The level that Medium gave at the start; applying the shown Low would take it to 0.
  const int level = renderer().quality().level;
  openMenu();
  frames(1);
  for (const char* on :
       {"Settings/Graphics/Low", "Settings/Resolution/50", "Settings/Shadows/Off",
        "Settings/Grass/Off", "Settings/ImageEffects/Off", "Settings/Bloom/Off",
        "Controls/Controllers/Steering", "Controls/Gear/Manual", "Controls/Camera/Cab"}) {
    // An unknown preset is shown as Low and an unknown controller as Steering. The image effects
    // and bloom were not saved here, so they show that a fresh store has both off.
    EXPECT_TRUE(toggle(on)->isOn) << on;
  }
  EXPECT_FALSE(toggle("Settings/Graphics/Medium")->isOn);
  EXPECT_FLOAT_EQ(slider("Settings/Sound/Slider")->value, 0.25f);
  EXPECT_FLOAT_EQ(slider("Controls/Sensitivity/Slider")->value, -0.2f);
  EXPECT_EQ(renderer().quality().level, level) << "the preset was not applied again";
  EXPECT_EQ(state::Prefs::Quality(), "Ultra") << "nor saved";
  EXPECT_EQ(state::Prefs::Controller(), 7);
  EXPECT_EQ(lh::Time::timeScale(), 0.0f);

  // Seen once, then hidden behind the map tab: the row still shows one choice.
  showPage("Settings/");
  // The menu reopens on Navigation, so the new preset reaches the graphics row while its page is
  // hidden. Low was on before, and it has to go off as High comes on even there.
  closeMenu();
  frames(1);
  state::Prefs::Quality("High");
  openMenu();
  frames(1);
  EXPECT_TRUE(toggle("Settings/Graphics/High")->isOn);
  EXPECT_FALSE(toggle("Settings/Graphics/Low")->isOn);
}

// The navigation page's profile header of the real menu.
TEST_F(Settings, OpeningTheMenuBringsTheProfileHeaderUpToDate) {
  startDrive();
  const std::string profile = "UI/SettingsPanel/Navigation/Panel/Profile/Panel/";
  auto* balance = find(profile + "Balance")->getComponent<lh::Text>();
  auto* experience = find(profile + "Experience")->getComponent<lh::Text>();
  auto* ring = find(profile + "Logo/Ring")->getComponent<lh::UiImage>();
  auto* name = find("UI/SettingsPanel/Navigation/Panel/Header/Name")->getComponent<lh::Text>();
  ASSERT_TRUE(balance && experience && ring && name);
  // Written after the drive has started and before the menu opens, so only the opening can bring
  // these values into the header.
  state::Prefs::Money(23456);
  state::Prefs::Level(3);
  state::Prefs::Xp(700);
  state::Prefs::Player("Ana");
  openMenu();
  frames(1);
  // The balance is shown with a euro sign and a comma between the thousands.
  EXPECT_EQ(balance->text, "\u20AC 23,456");
  // The text named "Experience" shows the level; the experience points appear only in the ring.
  EXPECT_EQ(experience->text, "3");
  EXPECT_EQ(name->text, "Ana");
  // The ring is the share of the points that level 3 asks for: 700 of 1400 fills half of it.
  EXPECT_FLOAT_EQ(ring->fillAmount, 700.0f / 1400.0f);
}

TEST_F(Settings, QualityPresetsDressTheTrafficAndAnUnknownNameChangesNothing) {
  startDrive();
  frames(240);  // traffic fills in around the truck
  // Takes the button's name, "Quality" followed by the preset; only the preset is saved, as "Low".
  SettingMenuButtons::SetQuality("QualityLow");
  const auto* traffic = lh::Engine::instance().scene().findObjectOfType<lh::TrafficSystem>();
  ASSERT_NE(traffic, nullptr);
  ASSERT_FALSE(traffic->cars().empty());
  // Reads the shader from the material on the car's chassis. No frame runs after the first preset
  // is set, so the same cars are checked under each preset.
  const auto shaderOf = [&](const lh::TrafficCar* car) {
    const lh::GameObject* chassis = car->gameObject().find("Chassis");
    return renderer().material(chassis->getComponent<lh::MeshRenderer>()->sharedMaterial())->shader;
  };
  int cheaper = 0;
  for (const lh::TrafficCar* car : traffic->cars()) {
    // Low gives passenger cars a cheaper shader, while trucks keep the standard one.
    EXPECT_EQ(shaderOf(car), car->isTruck ? "Standard" : "Legacy Shaders/Diffuse");
    // Counts the passenger cars, so that traffic made up of trucks alone cannot pass without
    // testing the cheaper shader.
    cheaper += car->isTruck ? 0 : 1;
  }
  EXPECT_GT(cheaper, 0);
  SettingMenuButtons::SetQuality("QualityUltra");
  // Low is still in effect and still saved, so the unknown name was neither applied nor stored.
  EXPECT_EQ(renderer().quality().level, 0);
  EXPECT_EQ(state::Prefs::Quality(), "Low");
  SettingMenuButtons::SetQuality("QualityMedium");
  // Medium has to give the passenger cars their standard shader back, not just leave the trucks
  // alone.
  for (const lh::TrafficCar* car : traffic->cars()) EXPECT_EQ(shaderOf(car), "Standard");
}

TEST_F(Settings, TheDriveStartsWithTheSavedPreset) {
  // High, the default, is what the other drives start with.
  for (const auto& [saved, level] : {std::pair{"Low", 0}, {"Medium", 3}}) {
    SCOPED_TRACE(saved);
    // The name is copied into a capture of its own because a structured binding cannot be captured
    // directly before C++20.
    startDrive([saved = saved] { state::Prefs::Quality(saved); });
    EXPECT_EQ(renderer().quality().level, level);
  }
}

// Grass off hides the grass only: the ground keeps its collider and the truck stands on it.
TEST_F(Settings, WithGrassOffTheTruckStillStandsOnTheGround) {
  startDrive([] { state::Prefs::Grass("Off"); });
  // Taken as the drive starts; without a collider beneath it the truck would fall far more than
  // the half unit allowed below.
  const float height = init().truck->transform().position().y;
  frames(180);
  EXPECT_NEAR(init().truck->transform().position().y, height, 0.5f);
  // Counts the regions that have grass, so the check inside the loop cannot pass by never running.
  std::size_t grassy = 0;
  for (lh::GameObject* region : regions()) {
    if (lh::GameObject* grass = region->find("Grass")) {
      ++grassy;
      EXPECT_FALSE(grass->activeSelf()) << region->name();
    }
  }
  EXPECT_GT(grassy, 0u);
}

// The picture is drawn at full size until the player (or the device rating) chooses a divisor:
// the stored default of 1.5 is no choice, and starting a drive never writes one.
TEST_F(Settings, OnlyAChosenResolutionScalesThePicture) {
  startDrive();
  EXPECT_EQ(renderer().renderScale(), 1.0f);
  EXPECT_EQ(renderer().quality().level, 6) << "a fresh store starts on High";
  // The key has to be absent, not merely hold the default: its presence is what marks a choice.
  EXPECT_FALSE(lh::PreferenceStore::current().hasKey(state::PrefsKeys::Resolution));
  // With nothing chosen the divisor in use is 1, though reading the stored setting would give its
  // default of 1.5.
  EXPECT_FLOAT_EQ(state::Prefs::ResolutionInUse(), 1.0f);
  // The screen size to save, the divisor chosen and the share of the full width that should be
  // drawn.
  struct Case {
    int width, height;
    float divisor, scale;
  };
  // 1920 x 1080 at 1.5 draws 1280 x 720; a portrait-recorded size still gives the landscape one.
  for (const Case& c : {Case{1920, 1080, 1.5f, 1280.0f / 1920.0f}, Case{1080, 1920, 2.0f, 0.5f}}) {
    SCOPED_TRACE(c.divisor);
    // The screen size is saved before the scene loads, because the drive works out its scale as it
    // starts. In the second case 1080 x 1920 is taken as 1920 x 1080, and a divisor of 2 draws 960
    // x 540, a scale of 0.5.
    startDrive([&c] {
      state::PlainKeys::ScreenWidth.set(c.width);
      state::PlainKeys::ScreenHeight.set(c.height);
      state::Prefs::Resolution(c.divisor);
    });
    EXPECT_NEAR(renderer().renderScale(), c.scale, 1e-4f);
    // Once saved, the divisor is used as it stands, even when it equals the default of 1.5.
    EXPECT_FLOAT_EQ(state::Prefs::ResolutionInUse(), c.divisor);
  }
}

}  // namespace lh::menus
