#pragma once
// The in-game menu's components under the names content files use.
namespace lh::menus {

// MenuChange, MenuEnable, OrbitMap, OnSettingsEnable, PauseButton, MenuNavigationCamera,
// SettingMenuButtons; and the drive's link to the quality presets.
void registerMenusComponents();

}  // namespace lh::menus
