// The panels that bind buttons of their own children: once the panel's component is gone, a
// click on a button that stays behind runs none of its handlers (it would run on freed memory).
#include "drive/ConsentDialog.h"
#include "drive/TutorialPages.h"
#include "drive/WarningPanel.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"

#include <gtest/gtest.h>

#include <functional>

namespace lh::drive {
namespace {

using lh::GameObject;

struct Case {
  const char* name;
  std::function<lh::Component&(GameObject&)> attach;
  const char* button;      // clicked after the component is destroyed
  const char* stillShown;  // what the handler would have hidden ("" for the panel itself)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Every button any of the panels binds, in the places they look for them.
GameObject& panelWithButtons(lh::Scene& scene) {
  GameObject& root = scene.createObject("Panel");
  for (const char* path :
       {"Close", "Start/Page1/Shadow/Next", "Start/Page2/Shadow/Close", "Panel/Accept"}) {
    GameObject* at = &root;
    std::string rest = path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;) {
      const std::string name = rest.substr(0, slash);
      at = at->find(name) ? at->find(name) : &at->addChild(name);
      rest = rest.substr(slash + 1);
    }
    at->addChild(rest).addComponent<lh::Button>();
  }
  return root;
}

class PanelListeners : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::PreferenceStore::openCurrent(":memory:");
  }
  void TearDown() override { lh::Engine::instance().reset(); }
};

TEST_P(PanelListeners, AClickAfterThePanelComponentIsDestroyedDoesNothing) {
  const Case& c = GetParam();
  GameObject& root = panelWithButtons(lh::Engine::instance().scene());
  lh::Component& panel = c.attach(root);
  lh::destroy(panel);
  lh::Engine::instance().frame(1.0 / 60.0);  // the component is freed at the end of the frame

  lh::Button* button = root.find(c.button)->getComponent<lh::Button>();
  ASSERT_EQ(button->onClick.listenerCount(), 0u);
  button->click();
  EXPECT_TRUE(root.find(c.stillShown)->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelListeners,
    ::testing::Values(
        Case{"WarningPanel",
             [](GameObject& at) -> lh::Component& { return at.addComponent<WarningPanel>(); },
             "Close", ""},
        Case{"TutorialPages",
             [](GameObject& at) -> lh::Component& { return at.addComponent<TutorialPages>(); },
             "Start/Page1/Shadow/Next", "Start/Page1"},
        Case{"ConsentDialog",
             [](GameObject& at) -> lh::Component& { return at.addComponent<ConsentDialog>(); },
             "Panel/Accept", "Panel"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lh::drive
