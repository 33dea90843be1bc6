#pragma once
// The garage's customisation panel, "UI/SettingsPanel/Garage/Custom": repaints the driven truck
// (cab and body) and fits one accessory in each of three slots, previewing every choice on a
// copy of the truck under "Assets/TruckDetail" that its orbit camera shows, then pays for all of
// them at once and dresses the driven truck. The copy and the pending choices last between
// visits while the driven truck stays the same.
//
// The panel holds "Options/Top", "Options/Middle" and "Options/Bottom" (one button per item,
// named by its number, with "Price", "Owned" and "Selected"; and "Remove"), "Colors/Head/<name>"
// and "Colors/Body/<name>" (the paint buttons), "Apply" (its "Text" shows the total; it asks
// "Sure" before paying), "Sure/Bg/Text", "Sure/Bg/Yes", "Sure/Bg/No", "NoMoney", "Close" and
// the preview picture "Preview".
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace lh::garage {

class TruckDetail : public lh::Component {
 public:
  lh::Ref<lh::GameObject> truck;  // the display copy
  std::string truckName;          // the truck the copy was built for
  float total = 0;                // cost of every pending change
  float refIntencity = 0;         // the scene's reflection intensity before the view opened
  std::string selectedHeadColor;  // pending cab paint; empty: no change
  std::string selectedBottomColor;
  bool bottomPriceAdded = false;  // the body paint's fee is in total
  bool topPriceAdded = false;
  int selectedMiddle = 0;  // item shown in the slot; 0: none
  int selectedBottom = 0;
  int selectedTop = 0;
  float TopPrice = 0;  // price of the slot's unbought item counted in total, else 0
  float MiddlePrice = 0;
  float BottomPrice = 0;

  // What a change of paint costs.
  static constexpr float kPaintFee = 500.0f;

  // Opens the view on the driven truck.
  void SetTruck();
  void ChangeColor(const std::string& color);      // body paint
  void ChangeHeadColor(const std::string& color);  // cab paint
  void InstiateTop(int item);
  void InstiateMiddle(int item);
  void InstiateBottom(int item);
  // Shows an item in a slot ("Top", "Middle" or "Bottom") of the copy.
  void InstiateItem(int item, const std::string& type);
  void RemoveSelection(const std::string& type);
  // Pays for and saves every pending change and dresses the driven truck; with too little money
  // shows "NoMoney" and changes nothing.
  void ApplyChanges();
  void SetPrice();

  void awake() override;
  void onDisable() override;

 private:
  struct Slot;
  Slot slot(const std::string& type);
  void chooseItem(int item, const std::string& type);
  void changePaint(const std::string& color, bool cab);
  void rebuildCopy();
  void stripToModel(lh::GameObject& copy);
  void showOwnedItems();
  void hideMarkers(const std::string& type);
  void bindControls();
  float priceText(const std::string& type, int item);
};

}  // namespace lh::garage
