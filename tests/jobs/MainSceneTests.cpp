// The menu and the zones on the game's real scene "Main": the world built from europe.json, the
// real UI resources, headless.
#include "drive/NavigationCamera.h"
#include "jobs/ConnectCollider.h"
#include "jobs/OpenJobList.h"
#include "jobs/SetCity.h"
#include "jobs/TunnelEnterExit.h"
#include "menus/MenuChange.h"
#include "menus/MenuEnable.h"
#include "menus/MenuNavigationCamera.h"
#include "menus/OnSettingsEnable.h"
#include "menus/OrbitMap.h"
#include "menus/PauseButton.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace lh::jobs {

namespace {

// Loads the scene anew for every test, after the base class has set up what loading needs. Tests
// can therefore open menus or change time without undoing it for the next one.
class MainScene : public lh::test::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    load();
  }
};

// Objects are looked up by path, so renaming or moving one in the scene breaks code that still
// compiles. Mostly EXPECT is used, so that one run reports several missing objects.
TEST_F(MainScene, EveryObjectTheMenuAndTheZonesLookUpIsThere) {
  EXPECT_NE(at<menus::MenuEnable>("UI/Pause"), nullptr);
  EXPECT_NE(at<menus::PauseButton>("UI/Pause"), nullptr);
  EXPECT_NE(at<menus::OnSettingsEnable>("UI/SettingsPanel"), nullptr);
  EXPECT_NE(at<menus::MenuChange>("UI/SettingsPanel/Header"), nullptr);
  EXPECT_NE(at<lh::Button>("UI/SettingsPanel/Header/Close"), nullptr);
  // The tab's name serves three paths: the header button, that button's "Image" child and the
  // panel of the same name under SettingsPanel. A new entry in kMenuTabs needs all three.
  for (const char* tab : menus::kMenuTabs) {
    EXPECT_NE(at<lh::Button>(std::string("UI/SettingsPanel/Header/") + tab), nullptr) << tab;
    EXPECT_NE(at<lh::UiImage>(std::string("UI/SettingsPanel/Header/") + tab + "/Image"), nullptr);
    EXPECT_NE(find(std::string("UI/SettingsPanel/") + tab), nullptr) << tab;
  }
  EXPECT_NE(at<menus::OrbitMap>("UI/SettingsPanel/Navigation/Nav/RawImage"), nullptr);
  EXPECT_NE(at<lh::RawImage>("UI/SettingsPanel/Navigation/Nav/RawImage"), nullptr);
  EXPECT_NE(find(menus::kMenuMapRig), nullptr);
  EXPECT_NE(at<menus::MenuNavigationCamera>(std::string(menus::kMenuMapRig) + "/MenuNavCam"),
            nullptr);
  EXPECT_EQ(at<menus::MenuEnable>("UI/Pause")->MenuNav.get(), find(menus::kMenuMap));
  EXPECT_NE(at<lh::Button>("UI/ShowJobList/Bg/Yes"), nullptr);
  EXPECT_NE(at<lh::Button>("UI/ShowJobList/Bg/No"), nullptr);
  EXPECT_NE(find("UI/Transition"), nullptr);
  EXPECT_NE(at<lh::RawImage>("UI/NavMask/Masked/Map"), nullptr);
  EXPECT_NE(at<drive::NavigationCamera>("Assets/NavigationCamera"), nullptr);
  EXPECT_NE(find("Truck/MapArrow"), nullptr);
  auto* couple = find("UI/Controls/ConnectTrailer");
  // ASSERT stops here on a missing object, because the next line dereferences it.
  ASSERT_NE(couple, nullptr);
  EXPECT_FALSE(couple->activeSelf()) << "hidden until a trailer is in reach";
}

TEST_F(MainScene, EveryCityJobPointAndTunnelCarriesItsZone) {
  for (state::Custom::Cities city : state::Custom::allCities()) {
    const std::string name(state::Custom::cityName(city));
    // The city's name is part of both paths. For Berlin they are "Areas/Cities/Berlin" and
    // "Map/Cities/Berlin/BerlinRepair/Jobs".
    const SetCity* zone = at<SetCity>("Areas/Cities/" + name);
    ASSERT_NE(zone, nullptr) << name;
    EXPECT_EQ(zone->jobs.size(), 8u) << name << ": a destination for every other city";
    EXPECT_NE(at<OpenJobList>("Map/Cities/" + name + "/" + name + "Repair/Jobs"), nullptr) << name;
  }
  const lh::GameObject* tunnels = find("Areas/Tunnels");
  ASSERT_NE(tunnels, nullptr);
  // Without this check an empty group would let the loop below pass without testing a single
  // tunnel.
  ASSERT_FALSE(tunnels->children().empty());
  for (const auto& tunnel : tunnels->children())
    EXPECT_NE(tunnel->getComponent<TunnelEnterExit>(), nullptr) << tunnel->name();
}

TEST_F(MainScene, EveryTrailersCouplingZoneCarriesTheCoupleButtonsZone) {
  // The names go into the resource path exactly as written, including the space at the end of
  // "Refrigerated ".
  for (const char* trailer :
       {"CarTransporter", "CementTank", "Container", "CurtainSide", "FlatBed", "FoodTank",
        "Gooseneck", "OpenTop", "Overweight", "Refrigerated ", "Tipper", "Woods"}) {
    const auto model = lh::resources::load(std::string("Trailer/") + trailer);
    ASSERT_TRUE(model) << trailer;
    const lh::GameObject* zone = model->find("Static/ConnectZone");
    ASSERT_NE(zone, nullptr) << trailer;
    EXPECT_NE(zone->getComponent<ConnectCollider>(), nullptr) << trailer;
    EXPECT_NE(zone->getComponent<lh::BoxCollider>(), nullptr) << trailer;
  }
}

// Every component under "UI" outside the menu with its running routines, and every shown object.
struct UiState {
  // Components and objects are identified by address, so two snapshots can be compared only while
  // the same scene stays loaded.
  std::map<const lh::Component*, std::size_t> routines;
  std::set<const lh::GameObject*> shownObjects;
};

void collect(const lh::GameObject& object, UiState& state) {
  // These two subtrees are left out whole, because opening and closing the menu is expected to
  // change them.
  if (object.name() == "SettingsPanel" || object.name() == "Transition") return;
  if (object.activeInHierarchy()) state.shownObjects.insert(&object);
  for (const auto& component : object.components())
    state.routines[component.get()] = component->runningRoutineCount();
  // Hidden objects are not recorded as shown, but the walk still descends into them, so their
  // components' routine counts are in the snapshot too.
  for (const auto& child : object.children()) collect(*child, state);
}

UiState uiState() {
  UiState state;
  collect(*lh::find("UI"), state);
  return state;
}

TEST_F(MainScene, TheMenuHidesNothingAndEveryDashboardRoutineRunsOnAfterIt) {
  frames(200);  // the introduction ends and the dashboard runs
  const UiState before = uiState();
  std::size_t running = 0;
  for (const auto& [component, count] : before.routines) running += count;
  // With no routine running beforehand, the final loop would skip every component and prove
  // nothing.
  ASSERT_GT(running, 0u) << "the dashboard runs routines";
  at<lh::Button>("UI/Pause")->click();
  frames(5);
  ASSERT_TRUE(shown("UI/SettingsPanel"));
  // The sets must be equal, so an object that newly appears outside the menu fails this as well as
  // one that disappears.
  EXPECT_EQ(uiState().shownObjects, before.shownObjects) << "opening the menu hides nothing";
  at<lh::Button>("UI/SettingsPanel/Header/Close")->click();
  // Closing does not restore time at once, so 240 frames pass before the time scale is expected to
  // be back at exactly 1.
  frames(60 * 4);  // time has eased back in
  EXPECT_EQ(lh::Time::timeScale(), 1.0f);
  const UiState after = uiState();
  for (const auto& [component, count] : before.routines) {
    // Only components that had a running routine before the menu opened must still have one. The
    // number may change, since routines can end and start in between; at() throws if the component
    // is no longer there.
    if (count == 0) continue;
    EXPECT_GT(after.routines.at(component), 0u)
        << component->gameObject().path() << " stopped its routines";
  }
}

TEST_F(MainScene, TheCitysJobPointOpensTheMenuOnTheNavigationTab) {
  lh::GameObject* traffic = lh::Engine::instance().scene().findWithTag("PlayerTraffic");
  ASSERT_NE(traffic, nullptr);
  auto* point = at<OpenJobList>("Map/Cities/Berlin/BerlinRepair/Jobs");
  ASSERT_NE(point, nullptr);
  // The trigger is called directly with the collider of the object tagged "PlayerTraffic", so the
  // truck need not be driven to Berlin. That leads to the offer, and Yes leads from there to the
  // paused menu.
  point->onTriggerEnter(*traffic->getComponent<lh::Collider>());
  frames(1);
  ASSERT_TRUE(shown("UI/ShowJobList"));
  at<lh::Button>("UI/ShowJobList/Bg/Yes")->click();
  frames(1);
  EXPECT_TRUE(shown("UI/SettingsPanel/Navigation"));
  EXPECT_FALSE(shown("UI/SettingsPanel/Garage"));
  EXPECT_EQ(lh::Time::timeScale(), 0.0f);
  EXPECT_FALSE(shown("UI/ShowJobList"));
}

}  // namespace

}  // namespace lh::jobs
