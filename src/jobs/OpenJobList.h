#pragma once
// A city's job point "Map/Cities/<city>/<city>Repair/Jobs": driving onto it with the truck
// offers the job board ("UI/ShowJobList"); the offer's yes button opens the in-game menu on the
// navigation tab. One offer per stay: a second needs the truck to leave first.
#include "platform/core/Component.h"

namespace lh::jobs {

class OpenJobList : public lh::Component {
 public:
  bool hasEntered = false;

  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;

  // Opens the menu on the navigation tab, showing the job board.
  void ShowList();
};

inline constexpr const char* kJobOffer = "UI/ShowJobList";

}  // namespace lh::jobs
