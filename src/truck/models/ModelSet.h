#pragma once
// Every content file the truck models own, built in memory: the generator writes them and the
// contract test compares them with the files on disk.
#include "truck/models/ModelJson.h"

#include <map>
#include <string>
#include <vector>

namespace lh::truck {

struct PaintColor {
  std::string name;
  glm::vec4 color;
};

// The paint palette; "Grey" is not in it: it means no paint texture at all.
std::vector<PaintColor> paintColors();
Json paintTexture(const PaintColor& paint);
// assets/materials/<name>.json by name.
std::map<std::string, Json> materialFiles();
Json parkSpotResource();
Json tutorialResource();
// The garage's and the job board's figures of every truck and trailer (assets/catalogue.json).
Json catalogueFile();

// Every file by its path under assets/ ("resources/Truck/Renault.json", "materials/TruckTrim.json",
// "catalogue.json").
std::map<std::string, Json> allFiles();
// The text a file is written as (the generator and the test agree on it).
std::string fileText(const Json& json);

}  // namespace lh::truck
