#pragma once
// The garage's and the job board's offers (assets/catalogue.json): name, price, power, level and
// the model a card picture is made from, for every truck and trailer, in display order.
#include <string>
#include <vector>

namespace lh::truck {

struct CatalogueEntry {
  std::string Name;
  float Price = 0.0f;
  int Hp = 0;
  int Level = 1;
  std::string Image;  // resource path of the model the card shows ("Truck/Renault")
};

struct Catalogue {
  std::vector<CatalogueEntry> trucks;
  std::vector<CatalogueEntry> trailers;
};

// Reads a catalogue file. Throws ContentError naming the file and the entry when a field
// is missing or of the wrong kind, a price or level is negative, or a name is used twice (trucks
// and trailers share one ownership flag per name, so a name may appear only once in both lists).
Catalogue readCatalogue(const std::string& file);
// The game's catalogue, assets/catalogue.json, and where it is.
Catalogue loadCatalogue();
std::string cataloguePath();

}  // namespace lh::truck
