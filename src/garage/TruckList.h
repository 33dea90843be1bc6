#pragma once
// The garage's shop, on "UI/SettingsPanel/Garage/Garage": the trucks and trailers a player can
// own. The job board reads the trailer list from here, so the lists are scene data that exist
// before the shop is ever opened.
#include "platform/core/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace lh::garage {

class TruckList : public lh::Component {
 public:
  // One truck or trailer offer; trucks and trailers share one ownership flag per name.
  struct Truck {
    std::string Name;
    float Price = 0.0f;
    int Hp = 0;
    std::string Image;  // the model its card picture is rendered from ("Trailer/Woods")
    int Level = 1;
  };
  // Both start as the game's catalogue, so the scene need not repeat it; a scene may give its
  // own. They are there from the moment the object loads, while the garage is still hidden.
  std::vector<Truck> Trucks;
  std::vector<Truck> Trailers;

  TruckList();
};

// In content files an offer is {"Name", "Price", "Hp", "Image", "Level"}.
void to_json(nlohmann::json& json, const TruckList::Truck& offer);
void from_json(const nlohmann::json& json, TruckList::Truck& offer);

}  // namespace lh::garage
