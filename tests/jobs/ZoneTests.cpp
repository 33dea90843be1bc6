/*
 * Calls the trigger handlers of the zones directly with made-up colliders and checks what each one
 * changes: the current city, the job offer, the menu, the rain or a ground's materials. No physics
 * has to bring the colliders together, so the order of entering and leaving is exactly the order
 * of the calls. The fixture adds the job offer to the menu rig, and its helpers build a zone or a
 * collider with the wanted name and tag. Colliders that must be ignored run through the same calls
 * as those that count.
 */
#include "../menus/MenuRig.h"

#include "jobs/CheckSplat.h"
#include "jobs/ConnectCollider.h"
#include "jobs/OpenJobList.h"
#include "jobs/SetCity.h"
#include "jobs/SplatChange.h"
#include "jobs/TunnelEnterExit.h"
#include "jobs/TunnelEnterExitLinks.h"
#include "menus/MenuChange.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "state/Prefs.h"

#include <vector>

namespace lh::jobs {

namespace {

// The menu rig with the job offer and a collider to drive into zones.
class Zones : public menus::MenuRig {
 protected:
  void SetUp() override {
    MenuRig::SetUp();
    // The base class must run first, as the offer is attached to its "UI" object. The explicit
    // name makes the copy findable under the path the tests use.
    lh::resources::instantiate("UI/ShowJobList", lh::find("UI"))->name("ShowJobList");
    frames(1);
  }
  void TearDown() override {
    // The link may hold a lambda that refers to a local of the finished test, so it is dropped
    // before the rig is taken down.
    TunnelEnterExitLinks::reset();
    MenuRig::TearDown();
  }
  // A collider on an object of this name and tag (an empty tag leaves it untagged), optionally
  // under a parent that has the tag instead.
  lh::Collider& collider(const std::string& name, const std::string& tag,
                         bool tagOnParent = false) {
    lh::GameObject& parent = lh::Engine::instance().scene().root().addChild(name + "Body");
    lh::GameObject& object = parent.addChild(name);
    // The parent is created in either case, so a tagged parent over an untagged child, like a
    // wheel under the truck, differs from the plain case only in where the tag sits.
    if (!tag.empty()) (tagOnParent ? parent : object).tag(tag);
    return object.addComponent<lh::BoxCollider>();
  }
  template <class Zone>
  Zone& zone(const std::string& name) {
    return lh::Engine::instance().scene().root().addChild(name).addComponent<Zone>();
  }
};

TEST_F(Zones, TheCityZoneNamesTheCityWhileTheTruckIsInside) {
  struct Case {
    const char* collider;
    const char* tag;
    bool tagOnParent;
    bool counts;
  };
  for (const Case& c :
       {Case{"Body", "Player", false, true}, Case{"Wheel", "Player", true, true},
        Case{"PlayerTraffic", "PlayerTraffic", false, false}, Case{"Car", "", false, false}}) {
    SetCity& city = zone<SetCity>("Munich");
    lh::Collider& other = collider(c.collider, c.tag, c.tagOnParent);
    // Vienna is a marker that the zone itself would never write. A collider that counts turns it
    // into "Munich" and then into an empty name, while an ignored one leaves "Vienna" after both
    // calls.
    state::Prefs::CurrentCity("Vienna");
    city.onTriggerEnter(other);
    EXPECT_EQ(state::Prefs::CurrentCity(), c.counts ? "Munich" : "Vienna") << c.collider;
    city.onTriggerExit(other);
    EXPECT_EQ(state::Prefs::CurrentCity(), c.counts ? "" : "Vienna") << c.collider;
  }
}

TEST_F(Zones, ACitysTableReadsFromContentByCityName) {
  const nlohmann::json table = {{{"City", "Milan"}, {"Km", 840}},
                                {{"City", "Berlin"}, {"Km", 585}}};
  SetCity& city = zone<SetCity>("Munich");
  // The table is written through the registered field instead of assigned, so the conversion from
  // JSON, including city names to enum values, is what gets tested. An unknown name such as
  // "Paris" must throw.
  lh::ComponentRegistry::instance().find("SetCity")->field("jobs")->write(city, table);
  ASSERT_EQ(city.jobs.size(), 2u);
  EXPECT_EQ(city.jobs[0].City, state::Custom::Cities::Milan);
  EXPECT_EQ(city.jobs[1].Km, 585);
  EXPECT_THROW(lh::ComponentRegistry::instance().find("SetCity")->field("jobs")->write(
                   city, nlohmann::json::array({{{"City", "Paris"}, {"Km", 1}}})),
               std::invalid_argument);
}

TEST_F(Zones, TheJobPointOffersTheBoardOncePerStayToTheTrucksTrafficCollider) {
  OpenJobList& point = zone<OpenJobList>("Jobs");
  lh::Collider& body = collider("Body", "Player");
  lh::Collider& traffic = collider("PlayerTraffic", "PlayerTraffic");
  point.onTriggerEnter(body);
  EXPECT_FALSE(shown(kJobOffer)) << "only the traffic collider counts";
  point.onTriggerEnter(traffic);
  EXPECT_TRUE(shown(kJobOffer));
  // Hiding the offer directly leaves hasEntered set, so the next entry shows that the flag, and
  // not the visible window, prevents a second offer.
  lh::find(kJobOffer)->setActive(false);  // "not now"
  point.onTriggerEnter(traffic);
  EXPECT_FALSE(shown(kJobOffer)) << "one offer per stay";
  // Leaving is not filtered like entering: the body collider cannot raise the offer, yet its exit
  // ends the stay and clears the flag.
  point.onTriggerExit(body);
  EXPECT_FALSE(point.hasEntered);
  point.onTriggerEnter(traffic);
  EXPECT_TRUE(shown(kJobOffer)) << "a new stay offers again";
  click(std::string(kJobOffer) + "/Bg/No");
  EXPECT_FALSE(shown(kJobOffer));
}

TEST_F(Zones, YesOnTheOfferOpensThePausedMenuOnTheNavigationTab) {
  OpenJobList& point = zone<OpenJobList>("Jobs");
  // The menu is opened once and left on the Garage tab, so Yes really has to switch tabs and
  // cannot pass by finding Navigation already selected.
  click("UI/Pause");
  click("UI/SettingsPanel/Header/Garage");
  click("UI/SettingsPanel/Header/Close");
  point.onTriggerEnter(collider("PlayerTraffic", "PlayerTraffic"));
  click(std::string(kJobOffer) + "/Bg/Yes");
  EXPECT_TRUE(shown("UI/SettingsPanel"));
  EXPECT_EQ(lh::Time::timeScale(), 0.0f) << "the pause button's own click opened it";
  for (const char* panel : menus::kMenuTabs) {
    const std::string name = panel;
    EXPECT_EQ(shown("UI/SettingsPanel/" + name), name == "Navigation") << name;
    // The selected tab's header image is opaque and the others are fully transparent, so the
    // highlight has to move together with the panel.
    const float alpha =
        lh::find("UI/SettingsPanel/Header/" + name)->getComponent<lh::UiImage>()->color.a;
    EXPECT_EQ(alpha, name == "Navigation" ? 1.0f : 0.0f) << name;
  }
  EXPECT_FALSE(shown(kJobOffer));
}

TEST_F(Zones, TunnelsSwitchTheRainOffInsideThroughTheWeathersLink) {
  std::vector<bool> rain;
  TunnelEnterExitLinks::current().rainEffectEnabled = [&rain](bool on) { rain.push_back(on); };
  TunnelEnterExit& tunnel = zone<TunnelEnterExit>("Gotthard");
  lh::Collider& truck = collider("Body", "Player");
  lh::Collider& car = collider("Car", "");
  tunnel.onTriggerEnter(car);
  tunnel.onTriggerEnter(truck);
  tunnel.onTriggerExit(car);
  tunnel.onTriggerExit(truck);
  // Four calls but two entries: the car adds nothing, the truck's entry switches the rain off and
  // its exit switches it on again.
  EXPECT_EQ(rain, (std::vector<bool>{false, true}));
}

TEST_F(Zones, GroundNearTheTruckWearsItsDetailedMaterials) {
  CheckSplat& check = zone<CheckSplat>("Splat");
  check.grass = {1, 1};
  const std::vector<lh::MaterialHandle> detailed = {{2, 1}, {3, 1}};
  struct Case {
    int layer;
    bool withSplat;
    bool changes;
  };
  const std::vector<lh::MaterialHandle> plain = {{9, 1}}, grass = {check.grass};
  // The materials change only on layer 10 and only when the ground has a SplatChange. Each other
  // case lacks one of the two conditions and must keep its plain material.
  for (const Case& c : {Case{10, true, true}, Case{9, true, false}, Case{10, false, false}}) {
    lh::Collider& ground = collider("Land", "");
    ground.gameObject().layer(c.layer);
    auto& look = ground.gameObject().addComponent<lh::MeshRenderer>();
    look.sharedMaterials = plain;
    if (c.withSplat) ground.gameObject().addComponent<SplatChange>().materials = detailed;
    check.onTriggerEnter(ground);
    EXPECT_EQ(look.sharedMaterials, c.changes ? detailed : plain) << "layer " << c.layer;
    check.onTriggerExit(ground);
    // Leaving puts on the single grass material from the CheckSplat, not the one the ground wore
    // before: {9, 1} becomes the detailed pair on entry and {1, 1} on exit.
    EXPECT_EQ(look.sharedMaterials, c.changes ? grass : plain) << "layer " << c.layer;
  }
}

}  // namespace

}  // namespace lh::jobs
