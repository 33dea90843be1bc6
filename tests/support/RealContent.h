#pragma once
// The game's real content for a test: the assets folder, every component type, the world's
// layers and the driving cameras' views, as the game has them before its first scene loads.
namespace lh::test {

// Safe to call again; a suite's set-up calls it once. Without the layers a scene's "layer"
// names do not resolve and loading throws.
void useRealContent();

}  // namespace lh::test
