/*
 * Checks what applyTruckUpgrades puts on a truck: the paint of body and cab, and the accessories
 * under the slot objects. Each test starts from a reset engine, an in-memory preference store and
 * a renderer on a null device, with one Renault instantiated from its resource. A test writes the
 * choices into the preferences, applies them, and reads the result back from the truck's objects
 * and materials. The preferences have to be written before the call, because they are how the
 * choices reach it.
 */
#include "Registration.h"

#include "drive/TruckUpgrades.h"

#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"

#include <gtest/gtest.h>

namespace lh::drive {

namespace {

using lh::GameObject;

class TruckUpgrades : public ::testing::Test {
 protected:
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::paths::setAssetsFolder(LONGHAUL_TEST_FIXTURES "/drive");
    lh::PreferenceStore::openCurrent(":memory:");
    registerDrivingSceneComponents();
    renderer = std::make_unique<lh::Renderer>(lh::makeNullDevice());
    system = std::make_unique<lh::RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
    truck = lh::resources::instantiate("Truck/Renault");
    // A fatal failure here makes the framework skip the test body, so the tests can use the truck
    // without checking it again. TearDown still runs.
    ASSERT_NE(truck, nullptr);
  }
  void TearDown() override {
    lh::Engine::instance().reset();
    lh::resources::releaseUnused();
    system.reset();
    lh::paths::setAssetsFolder("");
  }
  // Both lookups are dereferenced unchecked: the path must exist on the truck and carry a
  // MeshRenderer.
  lh::MeshRenderer& renderer_(const char* path) {
    return *truck->find(path)->getComponent<lh::MeshRenderer>();
  }
  lh::TextureHandle detail(lh::MaterialHandle material) {
    return renderer->material(material)->texture("_DetailAlbedoMap");
  }
  // Declared before the system that is built on it. Members are destroyed in reverse order, so the
  // renderer outlives the system.
  std::unique_ptr<lh::Renderer> renderer;
  std::unique_ptr<lh::RenderSystem> system;
  GameObject* truck = nullptr;
};

TEST_F(TruckUpgrades, EqualColoursPaintBodyAndCabAsOne) {
  state::Prefs::TruckTopColor("Red");
  state::Prefs::TruckBottomColor("Red");
  applyTruckUpgrades(*truck);
  EXPECT_EQ(renderer_("Chassis/Body").sharedMaterial(), renderer_("Chassis/Head").sharedMaterial());
  EXPECT_EQ(detail(renderer_("Chassis/Head").sharedMaterial()),
            lh::textureResource("Truck/Colors/Red"));
}

TEST_F(TruckUpgrades, TwoColoursGiveTheBodyAPrivatePaintAndGreyClearsTheCab) {
  state::Prefs::TruckTopColor("Grey");
  state::Prefs::TruckBottomColor("Blue");
  // Taken before the call, so the check below sees the material the chassis shared at the start.
  // Blue written into that one instead of a copy would show there.
  const lh::MaterialHandle sharedChassis = renderer_("Chassis").sharedMaterial();
  applyTruckUpgrades(*truck);
  EXPECT_EQ(detail(renderer_("Chassis/Body").sharedMaterial()),
            lh::textureResource("Truck/Colors/Blue"));
  EXPECT_FALSE(detail(renderer_("Chassis/Head").sharedMaterial()))
      << "Grey means no detail texture";
  EXPECT_FALSE(detail(sharedChassis)) << "the body's paint is its own copy";
  state::Prefs::TruckTopColor("Purple");  // no such texture: cleared as well
  applyTruckUpgrades(*truck);
  EXPECT_FALSE(detail(renderer_("Chassis/Head").sharedMaterial()));
}

TEST_F(TruckUpgrades, AccessoriesArePlacedByTheTablesOnePerSlot) {
  state::Prefs::TruckMiddleItem(1);
  state::Prefs::TruckTopItem(1);
  applyTruckUpgrades(*truck);
  applyTruckUpgrades(*truck);
  // The replaced accessory is freed first, so that the count covers what the truck really keeps.
  lh::freeDestroyed();
  GameObject* middle = truck->find("Chassis/Upgrade/Middle");
  ASSERT_EQ(middle->childCount(), 1u) << "calling twice leaves one accessory";
  EXPECT_EQ(middle->child(0).name(), "Skirt1(Clone)");
  EXPECT_NEAR(middle->child(0).transform().localPosition().y, 0.681f, 1e-5)
      << "the Renault row of the middle table";
  EXPECT_NE(truck->find("Chassis/Head/Upgrade/Top/LightBar(Clone)/Light"), nullptr);

  state::Prefs::TruckMiddleItem(4);  // no table row: the resource's own placement
  applyTruckUpgrades(*truck);
  lh::freeDestroyed();
  EXPECT_NEAR(middle->child(0).transform().localPosition().y, 9, 1e-5);

  state::Prefs::TruckMiddleItem(0);
  applyTruckUpgrades(*truck);
  lh::freeDestroyed();
  EXPECT_EQ(middle->childCount(), 0u);
}

}  // namespace

}  // namespace lh::drive
