/*
 * Ties content names to the menu and welcome-screen classes: each add names a class, and each
 * chained field binds a string to a member. registerMenusComponents is the entry point; it gives
 * the drive its quality function, then fills the shared registry, partly through three helpers.
 * The strings are a contract with the content files, so renaming a member is free but renaming its
 * string means changing the content too.
 */
#include "menus/MenusComponents.h"

#include "drive/InitLinks.h"
#include "menus/GamesScreens.h"
#include "menus/MenuChange.h"
#include "menus/MenuEnable.h"
#include "menus/MenuNavigationCamera.h"
#include "menus/MoveRoad.h"
#include "menus/OnSettingsEnable.h"
#include "menus/OrbitMap.h"
#include "menus/PauseButton.h"
#include "menus/SettingMenuButtons.h"
#include "menus/WelcomeButtons.h"
#include "menus/WelcomeInit.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace lh::menus {

namespace {

// The four normal icons have no field because MenuChange::awake reads them from the tabs
// themselves.
void registerMenuChange(lh::ComponentRegistry& registry) {
  registry.add<MenuChange>("MenuChange")
      .field("settings", &MenuChange::settings)
      .field("nav", &MenuChange::nav)
      .field("controls", &MenuChange::controls)
      .field("garage", &MenuChange::garage)
      .field("settingsSelected", &MenuChange::settingsSelected)
      .field("navSelected", &MenuChange::navSelected)
      .field("controlsSelected", &MenuChange::controlsSelected)
      .field("garageSelected", &MenuChange::garageSelected);
}

// The view's position and zoom are not fields: OrbitMap::awake sets them to fixed starting values,
// and the limits registered here clamp them.
void registerOrbitMap(lh::ComponentRegistry& registry) {
  registry.add<OrbitMap>("OrbitMap")
      .field("MinX", &OrbitMap::MinX)
      .field("MaxX", &OrbitMap::MaxX)
      .field("MinY", &OrbitMap::MinY)
      .field("MaxY", &OrbitMap::MaxY)
      .field("MinD", &OrbitMap::MinD)
      .field("MaxD", &OrbitMap::MaxD)
      .field("NavCam", &OrbitMap::NavCam)
      .field("horizontalSpeed", &OrbitMap::horizontalSpeed)
      .field("verticalSpeed", &OrbitMap::verticalSpeed)
      .field("distanceSpeed", &OrbitMap::distanceSpeed);
}

void registerWelcome(lh::ComponentRegistry& registry) {
  registry.add<WelcomeInit>("WelcomeInit")
      .field("spin", &WelcomeInit::spin)
      .field("user", &WelcomeInit::user)
      .field("selected", &WelcomeInit::selected)
      .field("lastLeaderBoard", &WelcomeInit::lastLeaderBoard);
  registry.add<WelcomeButtons>("WelcomeButtons").field("Button", &WelcomeButtons::Button);
  // The spawned copies, the selected car and the running flag are left out, as MoveRoad sets them
  // while it runs. An empty `traffic` is valid: prepareTraffic then makes the templates.
  registry.add<MoveRoad>("MoveRoad")
      .field("roadSpeed", &MoveRoad::roadSpeed)
      .field("mountainSpeed", &MoveRoad::mountainSpeed)
      .field("treeSpeed", &MoveRoad::treeSpeed)
      .field("roads", &MoveRoad::roads)
      .field("mountains", &MoveRoad::mountains)
      .field("trees", &MoveRoad::trees)
      .field("traffic", &MoveRoad::traffic)
      .field("w", &MoveRoad::w);
  registry.add<GamesScreens>("GamesScreens");
}

}  // namespace

void registerMenusComponents() {
  // The drive applies the saved quality preset at its start through the settings' presets.
  drive::InitLinks::current().applyQuality = [](const std::string& preset) {
    // Called on the class and capturing nothing, so applying a preset needs no settings button
    // object.
    SettingMenuButtons::SetQuality(preset);
  };
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registerMenuChange(registry);
  // MenuNav may be left unset in content; MenuEnable::awake then looks up kMenuMap.
  registry.add<MenuEnable>("MenuEnable")
      .field("song", &MenuEnable::song)
      .field("MenuNav", &MenuEnable::MenuNav);
  registerOrbitMap(registry);
  registry.add<OnSettingsEnable>("OnSettingsEnable")
      .field("settings", &OnSettingsEnable::settings)
      .field("nav", &OnSettingsEnable::nav)
      .field("controls", &OnSettingsEnable::controls)
      .field("garage", &OnSettingsEnable::garage);
  registry.add<PauseButton>("PauseButton");
  registry.add<SettingMenuButtons>("SettingMenuButtons")
      .field("Button", &SettingMenuButtons::Button);
  // acolor is public but has no field, since onPreRender overwrites it before the map is drawn.
  registry.add<MenuNavigationCamera>("MenuNavigationCamera")
      .field("bcolor", &MenuNavigationCamera::bcolor);
  registerWelcome(registry);
}

}  // namespace lh::menus
