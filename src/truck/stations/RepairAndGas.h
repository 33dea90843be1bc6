#pragma once
// A repair or fuel station beside the road, on its zone "Areas/Stations/<station>": the
// player's truck driving in opens the service dialog "UI/RepairGas" with the paid offer (priced
// from the saved condition or tank level and this station's `price`) and, while rewarded videos
// can be shown, the same service for a video. One offer per visit: the truck leaves and comes
// back for another.
#include <string>

#include "platform/core/Component.h"

namespace lh::truck {

class RepairAndGas : public lh::Component {
 public:
  std::string Type;  // "Repair" for a repair station; anything else sells fuel
  float price = 1;   // price factor; for fuel the price of one litre
  bool hasEntered = false;

  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;

  // The services: the gauge and the saved value back to 1, the offered cost charged unless a
  // rewarded video paid, and a note on the dashboard for 3 s. The video's reward calls them
  // with isRewarded true.
  void Repair(bool isRewarded);
  void Gas(bool isRewarded);
  // Hides the dashboard's repair ("Repair") or fuel (any other) note after 3 s of game time.
  lh::Routine HideMessage(std::string kind);

  // What the services cost (whole money, truncated): a wreck costs 500 times the price, an
  // empty tank holds 800 litres at the price.
  static int repairCost(float condition, float price);
  static int fuelCost(float level, float price);

 private:
  bool sellsRepair() const { return Type == "Repair"; }
  void offer();
  void charge(void (*restore)(float), bool isRewarded);
  void showNote(const char* message, const char* text, const char* kind);

  int offered_ = 0;  // the cost the open dialog named
};

}  // namespace lh::truck
