#include "garage/TruckList.h"

#include "truck/models/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace lh::garage {

namespace {

std::vector<TruckList::Truck> offersOf(const std::vector<truck::CatalogueEntry>& entries) {
  std::vector<TruckList::Truck> offers;
  std::ranges::transform(
      entries, std::back_inserter(offers), [](const truck::CatalogueEntry& entry) {
        return TruckList::Truck{entry.Name, entry.Price, entry.Hp, entry.Image, entry.Level};
      });
  return offers;
}

// An assets folder without a catalogue (a test's fixtures) has no offers; a broken one is an
// error of the content and throws.
truck::Catalogue gameCatalogue() {
  if (!std::filesystem::exists(truck::cataloguePath())) return {};
  return truck::loadCatalogue();
}

}  // namespace

TruckList::TruckList() {
  const truck::Catalogue catalogue = gameCatalogue();
  Trucks = offersOf(catalogue.trucks);
  Trailers = offersOf(catalogue.trailers);
}

void to_json(nlohmann::json& json, const TruckList::Truck& offer) {
  json = {{"Name", offer.Name},
          {"Price", offer.Price},
          {"Hp", offer.Hp},
          {"Image", offer.Image},
          {"Level", offer.Level}};
}

void from_json(const nlohmann::json& json, TruckList::Truck& offer) {
  offer.Name = json.at("Name").get<std::string>();
  offer.Price = json.value("Price", 0.0f);
  offer.Hp = json.value("Hp", 0);
  offer.Image = json.value("Image", std::string());
  offer.Level = json.value("Level", 1);
}

}  // namespace lh::garage
