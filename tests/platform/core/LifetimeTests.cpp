// Nothing the engine keeps outlives what it points at: dead components, systems taken away
// mid-frame and registry names. Run under the sanitizer build, where a use after free fails.
#include "Recorder.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lh {
namespace {

using test::Journal;
using test::Recorder;
using Lines = std::vector<std::string>;

class Lifetime : public ::testing::Test {
 protected:
  // The engine is shared by the whole process, so systems or objects left by an earlier test would
  // otherwise take part in the frames run here.
  void SetUp() override { Engine::instance().reset(); }
  void TearDown() override { Engine::instance().reset(); }
  Scene& scene() { return Engine::instance().scene(); }
  Journal journal;
};

TEST_F(Lifetime, AComponentDestroyedOnADetachedTreeFreedBeforeTheFrameEndsIsForgotten) {
  // The tree belongs to no scene, so its Recorder never wakes and writes nothing, not even when
  // destroyed.
  auto detached = std::make_unique<GameObject>("Template");
  Recorder& recorder = detached->addChild("Part").addComponent<Recorder>(journal, "part");
  destroy(recorder);
  detached.reset();  // its holder lets the tree go before the end of the frame
  // Would touch freed memory if the engine still held a pointer to the component destroyed above.
  Engine::instance().frame(1.0 / 60.0);
  EXPECT_TRUE(journal.lines.empty());
}

// Adds itself to the engine when built and takes itself out when destroyed, so freeing it is all a
// test needs to do to remove it. The journal is held by reference and must live longer.
class Counter : public EngineSystem {
 public:
  Counter(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {
    Engine::instance().addSystem(*this);
  }
  ~Counter() override { Engine::instance().removeSystem(*this); }
  void beginFrame() override { journal_.lines.push_back(label_ + ".beginFrame"); }
  void render() override { journal_.lines.push_back(label_ + ".render"); }

 private:
  Journal& journal_;
  std::string label_;
};

// Takes the second system away (and frees it) during its own beginFrame.
class Remover : public EngineSystem {
 public:
  // Keeps a reference to the caller's pointer, not the system itself, so the pointer may still be
  // empty now and be filled later.
  explicit Remover(std::unique_ptr<Counter>& victim) : victim_(victim) {
    Engine::instance().addSystem(*this);
  }
  ~Remover() override { Engine::instance().removeSystem(*this); }
  // In later frames the pointer is already empty and this does nothing.
  void beginFrame() override { victim_.reset(); }

 private:
  std::unique_ptr<Counter>& victim_;
};

TEST_F(Lifetime, ASystemRemovedDuringTheFrameIsNotCalledAgain) {
  std::unique_ptr<Counter> second;
  // Built before the Counter so that it comes first in the engine's order and frees the other
  // before that one's beginFrame. Being declared after `second`, it is also destroyed before the
  // pointer it refers to.
  Remover first(second);
  second = std::make_unique<Counter>(journal, "second");
  Engine::instance().frame(1.0 / 60.0);
  // Neither beginFrame nor render may appear: the system has to be gone for the rest of the frame,
  // not just for the current phase.
  EXPECT_TRUE(journal.lines.empty());
  Counter third(journal, "third");
  Engine::instance().frame(1.0 / 60.0);
  EXPECT_EQ(journal.lines, (Lines{"third.beginFrame", "third.render"}));
}

TEST_F(Lifetime, UpdatesKeepTheirOrderWhenManyComponentsLeave) {
  std::vector<Recorder*> recorders;
  for (int i = 0; i < 10; ++i) {
    recorders.push_back(&scene()
                             .createObject("O" + std::to_string(i))
                             .addComponent<Recorder>(journal, std::to_string(i)));
  }
  Engine::instance().frame(1.0 / 60.0);
  // Removes 0, 3, 6 and 9, from both ends and the middle, which leaves the six components 1, 2, 4,
  // 5, 7 and 8. Their pointers in `recorders` must not be used after this.
  for (int i = 0; i < 10; i += 3) destroy(recorders[i]->gameObject());
  recorders[4]->enabled(false);
  recorders[4]->enabled(true);  // back in, now the last to update
  EXPECT_EQ(scene().liveCount(), 6u);
  journal.clear();
  // Calls the update pass directly instead of a whole frame, so the journal holds no lines from
  // other hooks. Filling gaps with the last component would be quicker than closing them, but
  // would change this order.
  scene().runUpdate();
  EXPECT_EQ(journal.lines,
            (Lines{"1.update", "2.update", "5.update", "7.update", "8.update", "4.update"}));
}

// Needs no content; it only has to be a type other than Recorder.
class OtherThing : public Component {};

// The rule holds in both directions: a name belongs to one type, and a type has one name.
TEST_F(Lifetime, TheRegistryRefusesANameTakenByAnotherType) {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registry.add<Recorder>("LifetimeRecorder");
  EXPECT_NO_THROW(registry.add<Recorder>("LifetimeRecorder")) << "the same type again is fine";
  EXPECT_THROW(registry.add<OtherThing>("LifetimeRecorder"), std::invalid_argument);
  EXPECT_THROW(registry.add<Recorder>("LifetimeRecorderRenamed"), std::invalid_argument);
  const ComponentType* type = registry.find("LifetimeRecorder");
  ASSERT_NE(type, nullptr);
  // Creating an instance proves that the refused OtherThing did not replace the entry. The
  // temporary owner frees the component at the end of this statement.
  EXPECT_NE(dynamic_cast<Recorder*>(type->create().get()), nullptr);
  // A refused registration must leave nothing behind under the new name.
  EXPECT_EQ(registry.find("LifetimeRecorderRenamed"), nullptr);
}

}  // namespace
}  // namespace lh
