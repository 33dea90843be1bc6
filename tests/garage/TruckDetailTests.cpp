// The customisation panel on the real scene: the still copy it previews, what paint and
// accessories add to the total, paying for them at once, and the driven truck dressed after.
#include "GarageScene.h"

#include "garage/PreviewCamera.h"
#include "garage/PreviewDrag.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"

#include <functional>
#include <vector>

namespace lh::garage::testing {

namespace {

using Customise = GarageScene;

// Follows the part to its renderer, material and detail texture, and returns an empty handle as
// soon as one of them is missing. An empty result can thus mean an unpainted part as well as an
// absent one.
lh::TextureHandle detailTexture(lh::GameObject* part) {
  auto* renderer = part ? part->getComponent<lh::MeshRenderer>() : nullptr;
  lh::MaterialDesc* material =
      renderer ? lh::RenderSystem::current()->renderer().material(renderer->sharedMaterial())
               : nullptr;
  return material ? material->texture("_DetailAlbedoMap") : lh::TextureHandle{};
}

// For a test whose menu is still closed. Tests that already have the garage open click the
// Customise button directly.
void openCustomise() {
  GarageScene::openGarage();
  GarageScene::click(std::string(kPage) + "/Customise");
}

// The preview is a model to look at, not a second vehicle: controllers, bodies, colliders, sounds
// and the camera point have to be gone, or the scene would hold another truck that could act like
// the driven one.
TEST_F(Customise, OpeningShowsAStillCopyOfTheDrivenTruck) {
  openCustomise();
  lh::GameObject* copy = find("Assets/TruckDetail/Renault(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(shown("Assets/TruckDetail"));
  EXPECT_EQ(custom().truck.get(), copy);
  EXPECT_TRUE(copy->getComponentsInChildren<lh::VehicleController>(true).empty());
  EXPECT_TRUE(copy->getComponentsInChildren<lh::Rigidbody>(true).empty());
  for (const char* gone : {"Wheel Colliders", "PlayerTraffic", "Chassis/Head/Interior", "Sounds",
                           "Static", "CameraPos"})
    EXPECT_EQ(copy->find(gone), nullptr) << gone;
  // A tag left on the copy could make a lookup by tag return the preview in place of the driven
  // truck.
  EXPECT_EQ(copy->find("Chassis")->tag(), "Untagged");
  EXPECT_EQ(copy->find("Chassis/Body")->layer(), lh::layers::index("Upgrade"));
  auto* camera = find("Assets/TruckDetail/Camera")->getComponent<PreviewCamera>();
  EXPECT_EQ(camera->target.get(), copy);
  EXPECT_TRUE(camera->picture());
  // The panel shows the very texture that the preview camera renders into, so the two handles must
  // be equal.
  EXPECT_EQ(find(std::string(kCustom) + "Preview")->getComponent<lh::RawImage>()->texture,
            camera->picture());
  // The starter truck cannot be repainted; its accessories are offered.
  EXPECT_FALSE(shown(std::string(kCustom) + "Colors"));
  EXPECT_TRUE(shown(std::string(kCustom) + "Options/Middle/3"));
  EXPECT_EQ(text(std::string(kCustom) + "Apply/Text"), "Total : € 0,00");

  // Closing puts the stage away and gives the scene its reflections back.
  const float before = custom().refIntencity;
  click(std::string(kCustom) + "Close");
  EXPECT_FALSE(shown("Assets/TruckDetail"));
  EXPECT_EQ(lh::RenderSystem::current()->renderer().settings().reflectionIntensity, before);
}

// The fee of 500 depends on whether a part's chosen colour differs from the saved one, not on the
// number of clicks. Blue, Green and Grey on the cab cost 500 together, and returning to Red brings
// it back to 0.
TEST_F(Customise, PaintCostsOneFeePerPartAndNothingToGoBack) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, std::string>> picks;  // cab?, colour
    float total;
  };
  // Both parts are saved "Red".
  const Case cases[] = {
      {"one cab colour", {{true, "Blue"}}, 500},
      {"several cab colours in a row", {{true, "Blue"}, {true, "Green"}, {true, "Grey"}}, 500},
      {"back to the saved colour", {{true, "Blue"}, {true, "Red"}}, 0},
      {"cab and body", {{true, "Blue"}, {false, "White"}}, 1000},
      {"the saved colour alone", {{false, "Red"}}, 0},
  };
  // The Daf is used because the starter truck offers no colours. It is made current before the
  // scene is loaded again, so the drive begins with it and no swap is needed.
  state::Prefs::SetTruckBought("Daf");
  state::Prefs::CurrentTruck("Daf");
  close();
  lh::Engine::instance().reset();
  load();
  openCustomise();
  EXPECT_TRUE(shown(std::string(kCustom) + "Colors"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [cab, color] : c.picks) {
      click(std::string(kCustom) + (cab ? "Colors/Head/" : "Colors/Body/") + color);
    }
    EXPECT_EQ(custom().total, c.total);
    EXPECT_EQ(text(std::string(kCustom) + "Apply/Text"),
              "Total : " + state::KoraTools::MoneyStr(c.total));
    // Puts both parts back to the saved colour, so the next case starts from a total of 0 in the
    // same open panel. It also shows that either fee can be withdrawn.
    custom().ChangeHeadColor("Red");
    custom().ChangeColor("Red");
    EXPECT_EQ(custom().total, 0);
  }
}

TEST_F(Customise, EachSlotCountsThePriceOfItsUnboughtItemOnly) {
  // Marked as bought before the panel opens, so the second middle item has to count as free in the
  // steps below.
  state::Prefs::SetBoughtMiddleItem("Renault", 2);
  openCustomise();
  struct Step {
    std::function<void()> act;
    float total, top, middle, bottom;
  };
  TruckDetail& d = custom();
  // The steps build on each other, so their order matters. The total runs 2400, 3200 (the second
  // top item replaces the first), 5000 (+1800), 3200 (the owned middle item is free), 6100
  // (+2900), 2900 (top emptied) and 3400 (one paint fee).
  const Step steps[] = {
      {[&] { d.InstiateTop(1); }, 2400, 2400, 0, 0},
      {[&] { d.InstiateTop(2); }, 3200, 3200, 0, 0},  // B replaces A's price
      {[&] { d.InstiateMiddle(1); }, 5000, 3200, 1800, 0},
      {[&] { d.InstiateMiddle(2); }, 3200, 3200, 0, 0},  // owned: free, and A's price goes
      {[&] { d.InstiateBottom(3); }, 6100, 3200, 0, 2900},
      {[&] { d.RemoveSelection("Top"); }, 2900, 0, 0, 2900},
      {[&] { d.ChangeHeadColor("Blue"); }, 3400, 0, 0, 2900},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i].act();
    EXPECT_EQ(d.total, steps[i].total);
    EXPECT_EQ(d.TopPrice, steps[i].top);
    EXPECT_EQ(d.MiddlePrice, steps[i].middle);
    EXPECT_EQ(d.BottomPrice, steps[i].bottom);
    // The rule behind every total. Despite their names, topPriceAdded and bottomPriceAdded belong
    // to the paint, 500 for each part repainted; accessories are in the three slot prices. In the
    // last step that is 500 * 1 + 2900 = 3400.
    EXPECT_EQ(d.total, 500.0f * (d.topPriceAdded + d.bottomPriceAdded) + d.TopPrice +
                           d.MiddlePrice + d.BottomPrice);
  }
  // 0 stands for an empty slot. An owned item stays selected although it adds nothing to the
  // total.
  EXPECT_EQ(d.selectedTop, 0);
  EXPECT_EQ(d.selectedMiddle, 2);
  EXPECT_EQ(d.selectedBottom, 3);
  lh::GameObject* copy = d.truck.get();
  EXPECT_EQ(copy->find("Chassis/Head/Upgrade/Top")->childCount(), 0u);
  ASSERT_EQ(copy->find("Chassis/Upgrade/Middle")->childCount(), 1u);
  EXPECT_EQ(copy->find("Chassis/Upgrade/Middle")->child(0).layer(), lh::layers::index("Upgrade"));
  EXPECT_TRUE(shown(std::string(kCustom) + "Options/Bottom/3/Selected"));
  EXPECT_FALSE(shown(std::string(kCustom) + "Options/Bottom/2/Selected"));
  EXPECT_FALSE(shown(std::string(kCustom) + "Options/Top/Remove"));
  EXPECT_TRUE(shown(std::string(kCustom) + "Options/Middle/2/Owned"));
  EXPECT_FALSE(shown(std::string(kCustom) + "Options/Middle/2/Price"));
}

// The Renault offers this middle item, the Daf does not. The panel hides the option, and the
// direct call shows that the method also refuses it by itself, leaving the slot and the total at
// 0.
TEST_F(Customise, AnItemWithoutAPlaceOnTheTruckIsNotOfferedNorCharged) {
  state::Prefs::SetTruckBought("Daf");
  openGarage();
  shop().Drive("Daf");
  click(std::string(kPage) + "/Customise");
  EXPECT_FALSE(shown(std::string(kCustom) + "Options/Middle/3"));
  custom().InstiateMiddle(3);
  EXPECT_EQ(custom().total, 0);
  EXPECT_EQ(custom().selectedMiddle, 0);
}

// The question appears whatever the balance is; the money is checked on Yes. With 2,000 against
// 2,400 nothing may be half done: no payment, no saved item, no ownership and no change on the
// driven truck, while the selection stays for another try.
TEST_F(Customise, TooLittleMoneyChangesNothingAndKeepsTheChoices) {
  state::Prefs::Money(2000);
  openCustomise();
  custom().InstiateTop(1);
  click(std::string(kCustom) + "Apply");
  EXPECT_EQ(text(std::string(kCustom) + "Sure/Bg/Text"),
            "Are you sure? Do you want to apply changes for € 2,400 ?");
  click(std::string(kCustom) + "Sure/Bg/Yes");
  EXPECT_TRUE(shown(std::string(kCustom) + "NoMoney"));
  EXPECT_EQ(state::Prefs::Money(), 2000);
  EXPECT_EQ(state::Prefs::TruckTopItem(), 0);
  EXPECT_FALSE(state::Prefs::GetBoughtTopItem("Renault", 1));
  EXPECT_EQ(custom().total, 2400);
  EXPECT_EQ(drivenTruck()->find("Chassis/Head/Upgrade/Top")->childCount(), 0u);
}

TEST_F(Customise, ApplyingPaysOnceSavesPerTruckAndDressesTheDrivenTruck) {
  state::Prefs::SetTruckBought("Daf");
  state::Prefs::Money(10000);
  openGarage();
  shop().Drive("Daf");
  frames(1);
  click(std::string(kPage) + "/Customise");
  // Remembered before any colour is chosen. If preview and driven truck shared a material,
  // painting the copy would change this texture too.
  const lh::TextureHandle cabBefore = detailTexture(drivenTruck()->find("Chassis/Head"));
  click(std::string(kCustom) + "Colors/Head/Blue");
  click(std::string(kCustom) + "Colors/Body/Grey");
  click(std::string(kCustom) + "Options/Bottom/2");
  EXPECT_EQ(detailTexture(drivenTruck()->find("Chassis/Head")), cabBefore)
      << "the driven truck shows no paint before it is paid for";
  EXPECT_EQ(custom().total, 500 + 500 + 2200);
  click(std::string(kCustom) + "Apply");
  click(std::string(kCustom) + "Sure/Bg/Yes");

  // One payment covers both paint fees and the accessory: 500 + 500 + 2200 = 3200.
  EXPECT_EQ(state::Prefs::Money(), 10000 - 3200);
  EXPECT_EQ(state::Prefs::MoneySpent(), 3200);
  EXPECT_EQ(state::Prefs::TruckTopColor(), "Blue");
  EXPECT_EQ(state::Prefs::TruckBottomColor(), "Grey");
  EXPECT_EQ(state::Prefs::TruckBottomItem(), 2);
  EXPECT_TRUE(state::Prefs::GetBoughtBottomItem("Daf", 2));
  EXPECT_FALSE(state::Prefs::GetBoughtBottomItem("Renault", 2)) << "bought for this truck only";
  EXPECT_FALSE(shown(std::string(kPage) + "/Custom"));
  EXPECT_FALSE(shown("Assets/TruckDetail"));
  EXPECT_EQ(custom().total, 0);
  lh::GameObject* truck = drivenTruck();
  EXPECT_EQ(detailTexture(truck->find("Chassis/Head")), lh::textureResource("Truck/Colors/Blue"));
  EXPECT_FALSE(detailTexture(truck->find("Chassis/Body"))) << "Grey is the plain base paint";
  EXPECT_EQ(truck->find("Chassis/Upgrade/Bottom")->childCount(), 1u);

  // The other truck keeps its own look.
  state::Prefs::CurrentTruck("Renault");
  EXPECT_EQ(state::Prefs::TruckTopColor(), "Red");
  EXPECT_EQ(state::Prefs::TruckBottomItem(), 0);
  // Needed before going on: drivenTruck finds the truck by the stored name, and the panel is about
  // to be opened for the Daf.
  state::Prefs::CurrentTruck("Daf");

  // Opened again: the bought item shows owned, and choosing it again is free.
  click(std::string(kPage) + "/Customise");
  EXPECT_TRUE(shown(std::string(kCustom) + "Options/Bottom/2/Owned"));
  custom().InstiateBottom(2);
  EXPECT_EQ(custom().total, 0);
  // Emptying the slot and applying at no cost takes the accessory off the driven truck.
  custom().RemoveSelection("Bottom");
  // Called directly, without the question, since an empty slot costs nothing. The slot must still
  // be saved as empty and the accessory removed, with the balance unchanged.
  custom().ApplyChanges();
  frames(1);
  EXPECT_EQ(state::Prefs::TruckBottomItem(), 0);
  EXPECT_EQ(drivenTruck()->find("Chassis/Upgrade/Bottom")->childCount(), 0u);
  EXPECT_EQ(state::Prefs::Money(), 10000 - 3200);
}

// Pending choices belong to the previewed truck. They survive closing the panel, but a change of
// truck drops the copy, the selection and the cost together.
TEST_F(Customise, AnotherTruckStartsTheViewAfresh) {
  state::Prefs::SetTruckBought("Daf");
  openCustomise();
  custom().InstiateTop(1);
  click(std::string(kCustom) + "Close");
  // Back on the same truck the pending choice and its cost are still there.
  click(std::string(kPage) + "/Customise");
  EXPECT_EQ(custom().total, 2400);
  click(std::string(kCustom) + "Close");
  shop().Drive("Daf");
  click(std::string(kPage) + "/Customise");
  // Lets a frame pass so that the replaced copy is freed before the test checks that it is gone.
  frames(1);
  EXPECT_EQ(find("Assets/TruckDetail/Renault(Clone)"), nullptr);
  ASSERT_NE(find("Assets/TruckDetail/Daf(Clone)"), nullptr);
  EXPECT_EQ(custom().total, 0);
  EXPECT_EQ(custom().selectedTop, 0);
  EXPECT_EQ(find("Assets/TruckDetail/Daf(Clone)/Chassis/Head/Upgrade/Top")->childCount(), 0u);
}

TEST_F(Customise, DraggingThePreviewTurnsTheCameraWithinItsLimits) {
  openCustomise();
  auto* camera = find("Assets/TruckDetail/Camera")->getComponent<PreviewCamera>();
  auto* drag = find(std::string(kCustom) + "Preview")->getComponent<PreviewDrag>();
  const float yaw = camera->yaw;
  // The starting position, saved before the drag, to prove later that the camera object itself has
  // moved and not just its angles.
  const glm::vec3 eye = find("Assets/TruckDetail/Camera")->transform().position();
  lh::PointerEvent event;
  drag->onBeginDrag(event);
  event.delta = {100, 0};
  drag->onDrag(event);
  EXPECT_FLOAT_EQ(camera->yaw, yaw + 100 * camera->degreesPerPixel);
  // Far more than the pitch range allows, so the value must stop exactly at the limit. A downward
  // delta in these terms raises the pitch.
  event.delta = {0, -10000};
  drag->onDrag(event);
  EXPECT_EQ(camera->pitch, camera->maxPitch);
  drag->onEndDrag(event);
  // The drag changes yaw and pitch at once; the camera's position is compared after a frame has
  // applied them.
  frames(1);
  const glm::vec3 moved = find("Assets/TruckDetail/Camera")->transform().position();
  EXPECT_GT(glm::distance(moved, eye), 1.0f);
  // It circles the truck: the distance to the looked-at point stays the camera's distance.
  const glm::vec3 centre = custom().truck->transform().transformPoint(camera->lookAt);
  EXPECT_NEAR(glm::distance(moved, centre), camera->distance, 0.01f);
}

}  // namespace

}  // namespace lh::garage::testing
