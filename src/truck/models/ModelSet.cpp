/*
 * Collects the content built from the designs into one map from path to JSON, without touching the
 * disk. The catalogue and the model files read the same design lists, so a design added there
 * appears in both.
 */
#include "truck/models/ModelSet.h"

#include "truck/models/Accessories.h"
#include "truck/models/TrailerModel.h"
#include "truck/models/TruckModel.h"

namespace lh::truck {

// Cards keep the order of the design lists.
Json catalogueFile() {
  Json trucks = Json::array();
  for (const TruckDesign& d : truckDesigns()) {
    trucks.push_back({{"Name", d.name},
                      {"Price", d.figures.price},
                      {"Hp", d.figures.hp},
                      {"Level", d.figures.level},
                      {"Image", "Truck/" + d.name}});
  }
  Json trailers = Json::array();
  for (const TrailerDesign& d : trailerDesigns()) {
    // Trailers have no engine, but carry Hp 0 so both lists share the same keys.
    trailers.push_back({{"Name", d.name},
                        {"Price", d.price},
                        {"Hp", 0},
                        {"Level", d.level},
                        {"Image", "Trailer/" + d.name}});
  }
  return {{"about",
           "Garage and job board offers in display order. Image names the model a card picture is "
           "rendered from."},
          {"trucks", trucks},
          {"trailers", trailers}};
}

// Paths are the keys, so two designs with the same name would leave just the later one. The map is
// sorted, which keeps the order of files the same from run to run.
std::map<std::string, Json> allFiles() {
  std::map<std::string, Json> files;
  for (const TruckDesign& d : truckDesigns())
    files["resources/Truck/" + d.name + ".json"] = truckResource(d);
  for (const TrailerDesign& d : trailerDesigns())
    files["resources/Trailer/" + d.name + ".json"] = trailerResource(d);
  for (const auto& [path, json] : accessoryResources()) files["resources/" + path + ".json"] = json;
  for (const PaintColor& paint : paintColors())
    files["resources/Truck/Colors/" + paint.name + ".json"] = paintTexture(paint);
  for (const auto& [name, json] : materialFiles()) files["materials/" + name + ".json"] = json;
  files["resources/ParkSpot.json"] = parkSpotResource();
  files["resources/Tutorial.json"] = tutorialResource();
  files["catalogue.json"] = catalogueFile();
  return files;
}

// Indents by one space and ends with a newline.
std::string fileText(const Json& json) { return json.dump(1) + "\n"; }

}  // namespace lh::truck
