#pragma once
// Makes every component type of the engine and the game known to loading and copying.
namespace lh::app {

void registerAllComponents();

}  // namespace lh::app
