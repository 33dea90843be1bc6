#pragma once
// The garage on the game's real scene "Main", headless: the real garage page, catalogue, truck
// models and driving scene. A new player's fleet (Renault and CurtainSide) is owned; the menu
// is closed until a test opens the garage.
#include "app/Platform.h"
#include "app/Registration.h"
#include "garage/TruckDetail.h"
#include "garage/TruckList.h"
#include "garage/TruckListLinks.h"
#include "menus/MenuChange.h"
#include "menus/OnSettingsEnable.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lh::garage::testing {

inline constexpr const char* kPage = "UI/SettingsPanel/Garage";
inline constexpr const char* kTruckCards =
    "UI/SettingsPanel/Garage/Garage/ScrollView/Viewport/Content/";
inline constexpr const char* kTrailerCards =
    "UI/SettingsPanel/Garage/Trailers/ScrollView/Viewport/Content/";
inline constexpr const char* kDetail = "UI/SettingsPanel/Garage/Garage/Detail/Panel/";
inline constexpr const char* kCustom = "UI/SettingsPanel/Garage/Custom/";

class GarageScene : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::app::registerAllComponents();
    lh::world::layers::define();
    lh::truck::installDrivingCameraViews();
  }
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::Input::reset();
    TruckListLinks::reset();
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::FirstRun(false);
    state::Prefs::SetTruckBought("Renault");
    state::Prefs::SetTruckBought("CurtainSide");
    platform = lh::app::Platform::open({lh::app::RunMode::Headless, 640, 360});
    ASSERT_TRUE(platform);
    lh::scenes::load("Main");
    frames(30);
  }
  void TearDown() override {
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
    platform.reset();
    lh::resources::releaseUnused();
    TruckListLinks::reset();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
  }
  static lh::GameObject* find(const std::string& path) { return lh::find(path); }
  static bool shown(const std::string& path) {
    const lh::GameObject* object = find(path);
    return object && object->activeInHierarchy();
  }
  static std::string text(const std::string& path) {
    lh::GameObject* object = find(path);
    auto* component = object ? object->getComponent<lh::Text>() : nullptr;
    return component ? component->text : "<no text at " + path + ">";
  }
  static lh::Button* button(const std::string& path) {
    lh::GameObject* object = find(path);
    return object ? object->getComponent<lh::Button>() : nullptr;
  }
  // Clicks the control as a finger would; fails the test when it is not there.
  static void click(const std::string& path) {
    lh::Button* control = button(path);
    ASSERT_NE(control, nullptr) << path;
    control->click();
  }
  static TruckList& shop() {
    return *find(std::string(kPage) + "/Garage")->getComponent<TruckList>();
  }
  static TruckDetail& custom() {
    return *find(std::string(kPage) + "/Custom")->getComponent<TruckDetail>();
  }
  // Opens the menu on the garage tab, as the pause button and the tab do.
  static void openGarage() {
    lh::menus::openMenu();
    find("UI/SettingsPanel/Header")->getComponent<lh::menus::MenuChange>()->ShowTab("Garage");
    frames(1);
  }
  // The truck being driven (under "Truck", named after its model).
  static lh::GameObject* drivenTruck() { return find("Truck/" + state::Prefs::CurrentTruck()); }

  std::unique_ptr<lh::app::Platform> platform;
};

}  // namespace lh::garage::testing
