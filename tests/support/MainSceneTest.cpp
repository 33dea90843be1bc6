/*
 * Drives a full game scene from inside a gtest fixture. Content is set up once per suite, while
 * each case starts with a reset engine, clock, input and store. The platform opens only at the
 * first load(), and frames are stepped by hand from there.
 */
#include "support/MainSceneTest.h"

#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"
#include "support/RealContent.h"

namespace lh::test {

void MainSceneTest::SetUpTestSuite() { useRealContent(); }

void MainSceneTest::fresh() {
  lh::Engine::instance().reset();
  lh::Time::reset();
  lh::Input::reset();
  lh::PreferenceStore::openCurrent(":memory:");
  state::Prefs::FirstRun(false);  // no guide in the way
}

// The ASSERT leaves only this function, so a caller carries on after a failed open with no scene
// loaded.
void MainSceneTest::load(int settle, const std::string& scene) {
  if (!platform) platform = lh::app::Platform::open(screen);
  ASSERT_TRUE(platform) << "no headless platform";
  lh::scenes::load(scene);
  frames(settle);
}

// A case that never loaded has nothing to undo. Otherwise the empty scene replaces the driven one
// while the platform is still open.
void MainSceneTest::close() {
  if (!platform) return;
  lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
  platform.reset();
  lh::resources::releaseUnused();
  lh::Time::reset();
}

void MainSceneTest::frames(int count, double frameTime) {
  for (int i = 0; i < count; ++i) lh::Engine::instance().frame(frameTime);
}

lh::GameObject* MainSceneTest::find(const std::string& path) { return lh::find(path); }

bool MainSceneTest::shown(const std::string& path) {
  const lh::GameObject* object = find(path);
  return object && object->activeInHierarchy();
}

std::string MainSceneTest::text(const std::string& path) {
  const auto* label = at<lh::Text>(path);
  return label ? label->text : "<no text at " + path + ">";
}

void MainSceneTest::click(const std::string& path) {
  auto* button = at<lh::Button>(path);
  ASSERT_NE(button, nullptr) << path;
  button->click();
}

}  // namespace lh::test
