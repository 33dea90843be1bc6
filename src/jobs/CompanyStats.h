#pragma once
// The company's statistics page ("Company" of the navigation page): fills itself from the saved
// state each time it is shown. Trucks and trailers are counted among the garage's names only,
// so a flag saved under another name (a trailer without the trailing blank of "Refrigerated ")
// is not counted.
#include "platform/core/Component.h"

#include <array>

namespace lh::jobs {

class CompanyStats : public lh::Component {
 public:
  static constexpr std::array<const char*, 7> kTrucks = {"Renault", "Daf",      "Iveco", "Volvo",
                                                         "Ford",    "Mercedes", "Scania"};
  static constexpr std::array<const char*, 12> kTrailers = {
      "CurtainSide", "Container",      "FoodTank", "CementTank", "Refrigerated ", "Woods",
      "FlatBed",     "CarTransporter", "OpenTop",  "Gooseneck",  "Tipper",        "Overweight"};

  void onEnable() override;
  // Writes every value of the page from the saved state.
  void fill();
};

}  // namespace lh::jobs
