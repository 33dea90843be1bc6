#pragma once
// The game's real scene "Main" for the menu tests, started as many times as a case needs: each
// drive begins on a fresh store written by the case.
#include "platform/render/RenderSystem.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"

#include <functional>

namespace lh::menus {

class MainSceneRig : public lh::test::MainSceneTest {
 protected:
  // A drive on a fresh store; `saved` writes the saved values the drive starts from. Each test
  // starts the drives it needs (loading "Main" is the slow part of these tests).
  void startDrive(const std::function<void()>& saved = {}) {
    close();
    fresh();
    if (saved) saved();
    load();
  }
  static lh::Renderer& renderer() { return lh::RenderSystem::current()->renderer(); }
};

}  // namespace lh::menus
