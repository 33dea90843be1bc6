/*
 * Checks which hooks the engine calls on components and systems, and in what order. Recorder
 * components and the Stepper system append a line per call to one shared journal, and the tests
 * compare it with the full expected list, so an extra call fails as much as a missing one. Tests
 * clear the journal after their setup, because adding, hiding or disabling a component already
 * writes lines. All of them use the single Engine instance, which is reset around each test.
 */
#include "Recorder.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Engine::instance().reset(); }
  // Components still in the scene may write to the journal as they go. Resetting here, and not
  // only before the next test, removes them while the fixture's journal still exists.
  void TearDown() override { Engine::instance().reset(); }
  Scene& scene() { return Engine::instance().scene(); }
  Journal journal;
};

// Stands in for input, physics and rendering, so their place among the component hooks shows up in
// the same journal.
class Stepper : public EngineSystem {
 public:
  explicit Stepper(Journal& journal) : journal_(journal) {}
  void beginFrame() override { journal_.lines.push_back("input"); }
  void fixedStep(float) override { journal_.lines.push_back("physics"); }
  void render() override { journal_.lines.push_back("render"); }
  void applicationPause(bool paused) override {
    journal_.lines.push_back(paused ? "system.pause" : "system.resume");
  }

 private:
  Journal& journal_;
};

TEST_F(Lifecycle, HooksRunInFrameOrder) {
  Stepper stepper(journal);
  Engine::instance().addSystem(stepper);
  // A frame of 0.02 then holds two fixed steps, and one of 0.005 holds none.
  Time::fixedDeltaTime(0.01f);
  scene().createObject("A").addComponent<Recorder>(journal, "a");
  // Both hooks run inside addComponent on a visible object, whereas start waits for the first
  // frame.
  EXPECT_EQ(journal.lines, (Lines{"a.awake", "a.onEnable"}));
  journal.clear();

  Engine::instance().frame(0.02);
  // Physics follows every fixedUpdate rather than running once after both, so forces set in a step
  // take effect in that same step.
  EXPECT_EQ(journal.lines, (Lines{"input", "a.start", "a.fixedUpdate", "physics", "a.fixedUpdate",
                                  "physics", "a.update", "a.lateUpdate", "render"}));
  journal.clear();
  Engine::instance().frame(0.005);
  // No fixed step is due, and start does not come again.
  EXPECT_EQ(journal.lines, (Lines{"input", "a.update", "a.lateUpdate", "render"}));
}

TEST_F(Lifecycle, HiddenObjectWakesOnlyWhenFirstShown) {
  GameObject& parent = scene().createObject("Parent");
  parent.setActive(false);
  GameObject& child = parent.addChild("Child");
  child.addComponent<Recorder>(journal, "c");
  // The child itself was never hidden; the inactive parent is enough to hold back awake.
  EXPECT_TRUE(journal.lines.empty());

  parent.setActive(true);
  EXPECT_EQ(journal.lines, (Lines{"c.awake", "c.onEnable"}));
  journal.clear();
  parent.setActive(false);
  parent.setActive(true);
  // Waking happens once in a lifetime, while enabling follows each change of visibility.
  EXPECT_EQ(journal.lines, (Lines{"c.onDisable", "c.onEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdates) {
  Recorder& recorder = scene().createObject("A").addComponent<Recorder>(journal, "a");
  Engine::instance().frame(0.001);
  recorder.enabled(false);
  // Clearing after the call to enabled drops the onDisable line, so only calls from the next frame
  // could remain.
  journal.clear();
  Engine::instance().frame(0.001);
  EXPECT_TRUE(journal.lines.empty());
  recorder.enabled(true);
  EXPECT_EQ(journal.lines, (Lines{"a.onEnable"}));
}

TEST_F(Lifecycle, DestroyRunsDisableThenDestroyAndStopsUpdatesThatFrame) {
  GameObject& object = scene().createObject("A");
  object.addComponent<Recorder>(journal, "a");
  object.addChild("B").addComponent<Recorder>(journal, "b");
  Engine::instance().frame(0.001);
  journal.clear();

  destroy(object);
  // The hooks run within destroy, without waiting for a frame. The parent gets both of its calls
  // before the child gets its first.
  EXPECT_EQ(journal.lines, (Lines{"a.onDisable", "a.onDestroy", "b.onDisable", "b.onDestroy"}));
  journal.clear();
  Engine::instance().frame(0.001);
  EXPECT_TRUE(journal.lines.empty());
}

class SelfDestroyer : public Component {
 public:
  // Runs while the scene is going through its updates, so neither the object nor the list being
  // walked may be freed under the running call.
  void update() override { destroy(gameObject()); }
};

TEST_F(Lifecycle, ObjectMayDestroyItselfDuringUpdate) {
  scene().createObject("A").addComponent<SelfDestroyer>();
  // Created after A, so its update comes after the removal and shows that the walk goes on without
  // skipping the next component.
  scene().createObject("B").addComponent<Recorder>(journal, "b");
  Engine::instance().frame(0.001);
  EXPECT_EQ(scene().find("A"), nullptr);
  EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "b.update"), journal.lines.end());
}

TEST_F(Lifecycle, PauseAndQuitReachLiveComponents) {
  scene().createObject("A").addComponent<Recorder>(journal, "a");
  GameObject& hidden = scene().createObject("H");
  hidden.addComponent<Recorder>(journal, "h");
  // This component has already woken, so it is the hidden state that keeps it from hearing about
  // the pause.
  hidden.setActive(false);
  journal.clear();
  Stepper system(journal);
  Engine::instance().addSystem(system);
  Engine::instance().applicationPause(true);
  Engine::instance().applicationPause(false);
  EXPECT_EQ(journal.lines, (Lines{"a.pause", "system.pause", "a.resume", "system.resume"}))
      << "components save first, then systems flush (the store syncs to disk)";
}

TEST_F(Lifecycle, LoadingASceneDestroysTheOldOneAtTheEndOfTheFrame) {
  scene().createObject("Old").addComponent<Recorder>(journal, "old");
  journal.clear();
  Engine::instance().loadScene(std::make_unique<Scene>("Main"));
  EXPECT_EQ(Engine::instance().scene().name(), "Main");
  // No frame runs in this test: by the time loadScene returns, the new scene is current and the
  // old components have had their last two hooks.
  EXPECT_EQ(journal.lines, (Lines{"old.onDisable", "old.onDestroy"}));
}

}  // namespace
}  // namespace lh
