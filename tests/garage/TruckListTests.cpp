// The shop's offer lists on the real scene: the job board reads the trailers from here before the
// garage is ever opened.
#include "app/Platform.h"
#include "app/Registration.h"
#include "garage/TruckList.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/models/Catalogue.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace lh::garage {

namespace {

void expectSameOffers(const std::vector<TruckList::Truck>& offers,
                      const std::vector<truck::CatalogueEntry>& entries) {
  ASSERT_EQ(offers.size(), entries.size());
  for (size_t i = 0; i < offers.size(); ++i) {
    EXPECT_EQ(offers[i].Name, entries[i].Name);
    EXPECT_EQ(offers[i].Price, entries[i].Price);
    EXPECT_EQ(offers[i].Level, entries[i].Level);
    EXPECT_EQ(offers[i].Image, entries[i].Image);
  }
}

class TruckListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::app::registerAllComponents();
    lh::world::layers::define();
    lh::truck::installDrivingCameraViews();
  }
  void SetUp() override { lh::Engine::instance().reset(); }
};

TEST_F(TruckListTest, MainSceneOffersTheCatalogueWhileTheGarageIsClosed) {
  lh::PreferenceStore::openCurrent(":memory:");
  state::Prefs::FirstRun(false);
  auto platform = lh::app::Platform::open({lh::app::RunMode::Headless, 640, 360});
  ASSERT_TRUE(platform);
  lh::scenes::load("Main");
  lh::Engine::instance().frame(1.0 / 60);

  lh::GameObject* garage = lh::find("UI/SettingsPanel/Garage/Garage");
  ASSERT_NE(garage, nullptr);
  EXPECT_FALSE(garage->activeInHierarchy());
  const TruckList* list = garage->getComponent<TruckList>();
  ASSERT_NE(list, nullptr);
  const truck::Catalogue catalogue = truck::loadCatalogue();
  expectSameOffers(list->Trucks, catalogue.trucks);
  expectSameOffers(list->Trailers, catalogue.trailers);

  lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
  platform.reset();
  lh::resources::releaseUnused();
}

TEST_F(TruckListTest, ListsGivenByTheSceneReplaceTheCatalogue) {
  TruckList& list =
      lh::Engine::instance().scene().root().addChild("Garage").addComponent<TruckList>();
  const lh::ComponentType& registered = *lh::ComponentRegistry::instance().find("TruckList");
  const auto trailers = std::ranges::find(registered.fields, "Trailers", &lh::FieldInfo::name);
  ASSERT_NE(trailers, registered.fields.end());
  trailers->write(list, nlohmann::json::parse(R"([{"Name": "Woods", "Level": 4}])"));
  ASSERT_EQ(list.Trailers.size(), 1u);
  EXPECT_EQ(list.Trailers[0].Level, 4);
  EXPECT_EQ(list.Trucks.size(),
            truck::loadCatalogue().trucks.size());  // not given: the catalogue's
}

}  // namespace

}  // namespace lh::garage
