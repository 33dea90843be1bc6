// The shop's offer lists on the real scene: the job board reads the trailers from here before the
// garage is ever opened.
#include "garage/TruckList.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/MainSceneTest.h"
#include "truck/models/Catalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace lh::garage {

namespace {

// Compares two lists in order, field by field. The size check is an ASSERT because it returns from
// this helper before the loop can index past the shorter list; the calling test still goes on to
// its next line.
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

using TruckListTest = lh::test::MainSceneTest;

TEST_F(TruckListTest, MainSceneOffersTheCatalogueWhileTheGarageIsClosed) {
  load(1);

  lh::GameObject* garage = lh::find("UI/SettingsPanel/Garage/Garage");
  ASSERT_NE(garage, nullptr);
  // The garage is closed here, so the lists checked below must have been filled without the object
  // ever being active.
  EXPECT_FALSE(garage->activeInHierarchy());
  const TruckList* list = garage->getComponent<TruckList>();
  ASSERT_NE(list, nullptr);
  const truck::Catalogue catalogue = truck::loadCatalogue();
  expectSameOffers(list->Trucks, catalogue.trucks);
  expectSameOffers(list->Trailers, catalogue.trailers);
}

TEST_F(TruckListTest, ListsGivenByTheSceneReplaceTheCatalogue) {
  TruckList& list =
      lh::Engine::instance().scene().root().addChild("Garage").addComponent<TruckList>();
  const lh::ComponentType& registered = *lh::ComponentRegistry::instance().find("TruckList");
  // The field is looked up by its registered name and written from JSON, so the test covers the
  // registration as well as the list. The one entry given becomes the whole list instead of being
  // added to the catalogue's trailers.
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
