#pragma once
// The garage on the game's real scene "Main", headless: the real garage page, catalogue, truck
// models and driving scene. A new player's fleet (Renault and CurtainSide) is owned; the menu
// is closed until a test opens the garage.
#include "garage/TruckDetail.h"
#include "garage/TruckList.h"
#include "garage/TruckListLinks.h"
#include "menus/MenuChange.h"
#include "menus/OnSettingsEnable.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"

#include <string>

namespace lh::garage::testing {

inline constexpr const char* kPage = "UI/SettingsPanel/Garage";
inline constexpr const char* kTruckCards =
    "UI/SettingsPanel/Garage/Garage/ScrollView/Viewport/Content/";
inline constexpr const char* kTrailerCards =
    "UI/SettingsPanel/Garage/Trailers/ScrollView/Viewport/Content/";
inline constexpr const char* kDetail = "UI/SettingsPanel/Garage/Garage/Detail/Panel/";
inline constexpr const char* kCustom = "UI/SettingsPanel/Garage/Custom/";

class GarageScene : public lh::test::MainSceneTest {
 public:
  void SetUp() override {
    MainSceneTest::SetUp();
    TruckListLinks::reset();
    state::Prefs::SetTruckBought("Renault");
    state::Prefs::SetTruckBought("CurtainSide");
    load();
  }
  void TearDown() override {
    MainSceneTest::TearDown();
    TruckListLinks::reset();
  }
  static lh::Button* button(const std::string& path) { return at<lh::Button>(path); }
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
};

}  // namespace lh::garage::testing
