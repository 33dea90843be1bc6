#pragma once
// The in-game menu's components under the names content files use.
namespace lh::menus {

// MenuChange, MenuEnable, OrbitMap, OnSettingsEnable, PauseButton, MenuNavigationCamera.
void registerMenusComponents();

}  // namespace lh::menus
