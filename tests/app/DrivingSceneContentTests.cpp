// The driving scene "Main" as the game loads it, with the real content: the driven truck and a
// held job's trailer carry their damage components, the condition gauge is found, and every
// button a player can see does something.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"
#include "truck/controls/CabButton.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/damage/TruckDamage.h"
#include "world/WorldLayers.h"

namespace lh::app {
namespace {

class DrivingSceneContent : public lh::test::MainSceneTest {
 protected:
  // A first start, as a new player has it: the guide's buttons are on screen too.
  void SetUp() override {
    MainSceneTest::SetUp();
    state::Prefs::FirstRun(true);
  }
};

// Every component of this kind in the scene, shown or hidden.
template <class T>
std::vector<T*> allOf(GameObject& object) {
  std::vector<T*> found;
  if (T* here = object.getComponent<T>()) found.push_back(here);
  for (const auto& child : object.children()) {
    std::vector<T*> below = allOf<T>(*child);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

TEST_F(DrivingSceneContent, TheTruckAndAHeldJobsTrailerCarryTheirDamage) {
  state::Prefs::Job::JobID(1);
  state::Prefs::Job::Name("CurtainSide");
  state::Prefs::Job::From("Berlin");
  state::Prefs::Job::To("Munich");
  load(3);
  std::vector<truck::TruckDamage*> damage = allOf<truck::TruckDamage>(*find("Truck"));
  ASSERT_EQ(damage.size(), 2u) << "one on the truck, one on the trailer";
  int trailers = 0;
  for (truck::TruckDamage* part : damage) {
    EXPECT_TRUE(part->damage) << "the condition gauge is found";
    EXPECT_EQ(part->layer, world::layers::Road);
    if (part->isTrailer) {
      ++trailers;
      EXPECT_EQ(&part->gameObject(), Engine::instance().scene().findWithTag("Trailer"));
    } else {
      EXPECT_NE(part->gameObject().getComponent<VehicleController>(), nullptr);
    }
  }
  EXPECT_EQ(trailers, 1);
}

TEST_F(DrivingSceneContent, EveryButtonAPlayerCanSeeDoesSomething) {
  load(3);
  std::vector<std::string> idle;
  for (Button* button : allOf<Button>(*find("UI"))) {
    if (!button->gameObject().activeInHierarchy()) continue;
    auto* cab = button->gameObject().getComponent<truck::CabButton>();
    const bool acts =
        cab ? truck::DashboardButtons::handles(cab->button) : button->onClick.listenerCount() > 0;
    if (!acts) idle.push_back(button->gameObject().name());
  }
  EXPECT_TRUE(idle.empty()) << "shown with nothing to do: " << ::testing::PrintToString(idle);
  EXPECT_TRUE(find("UI/Pause")->activeInHierarchy()) << "it opens the in-game menu";
  EXPECT_TRUE(find("UI/DashBoard/Tow Button")->activeSelf()) << "it calls road assistance";
  EXPECT_TRUE(find("UI/Controls/CC")->activeInHierarchy());
}

}  // namespace
}  // namespace lh::app
