#pragma once
// The garage's shop, on "UI/SettingsPanel/Garage/Garage": the trucks and trailers a player can
// own, as cards with their pictures, level locks and prices; buying them for money through the
// "Buy" dialog; driving an owned truck, which swaps the truck of the running drive; and the
// small model of the driven truck that marks the player on the menu's map. The job board reads
// the trailer list from here, so the lists are scene data that exist before the shop is opened.
//
// The panel "UI/SettingsPanel/Garage" holds, beside this object, the trailer list "Trailers",
// the dialog "Buy" and the message "Warn"; this object holds the truck list
// "ScrollView/Viewport/Content" and the truck's detail panel "Detail".
// Buying (TruckListBuy.cpp) and driving (TruckListDrive.cpp) are further duties of the class.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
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
  lh::Ref<lh::GameObject> sampleTruck;    // card template copied once per truck
  lh::Ref<lh::GameObject> sampleTrailer;  // card template copied once per trailer
  bool isListSet = false;
  int lastLevel = 0;
  bool isNavTruckSet = false;

  TruckList();

  // Shows the shop and builds both lists; after the first time only a new level rebuilds them.
  void SetList();
  // Hides the shop.
  void Close();
  // Opens the detail panel of a truck (every truck card calls it, locked and owned ones too).
  void ShowDetail(const std::string& Name);
  // The truck of that name, else the trailer of that name, else none.
  std::optional<Truck> GetTruckByName(const std::string& Name) const;
  // Buys a truck: isSure false asks first, true pays. Too little money changes nothing and
  // says so in the dialog.
  void Buy(const std::string& Name, bool isSure);
  void BuyTrailer(const std::string& Name, bool isSure);
  // Makes an owned truck the driven one: the truck of the running drive is swapped for it and
  // the camera, controls, dashboard, route and weather follow. Refused with a trailer coupled.
  void Drive(const std::string& Name);
  // Builds the map's small model of a truck under "Assets/MenuNavigation/Tractor", once per
  // driven truck.
  void SetNavTruck(const std::string& name);

  // The card picture of an offer, rendered once from its model; none without a renderer.
  lh::TextureHandle pictureOf(const Truck& offer);

  void onDestroy() override;

 private:
  void buildTruckCards();
  void buildTrailerCards();
  void fillTruckCard(lh::GameObject& card, const Truck& offer, int level);
  void fillTrailerCard(lh::GameObject& card, const Truck& offer, int level);
  void showDetailButtons(lh::GameObject* panel, const Truck& offer);
  void buyOffer(const std::string& Name, bool isSure, bool isTrailer);
  void markBought(const std::string& Name, bool isTrailer);
  void reportIfAllOwned(bool isTrailer);
  void swapTruck(const std::string& Name);
  void followNewTruck(lh::GameObject& truck);
  void rewireScene(lh::GameObject& truck);
  lh::GameObject* panel() const;  // "UI/SettingsPanel/Garage", the parent of this object

  std::map<std::string, lh::TextureHandle> pictures_;
};

// In content files an offer is {"Name", "Price", "Hp", "Image", "Level"}.
void to_json(nlohmann::json& json, const TruckList::Truck& offer);
void from_json(const nlohmann::json& json, TruckList::Truck& offer);

// The ownership achievements' names for TruckListLinks::reportOwnership.
inline constexpr const char* kAllTrucksAchievement = "AllTrucks";
inline constexpr const char* kAllTrailersAchievement = "AllTrailers";

}  // namespace lh::garage
