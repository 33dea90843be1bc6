#pragma once
// The parking panel "UI/Autopark": at the destination it offers automatic parking ("button"),
// and while the trailer stands in the park spot it shows how well it is parked ("slider") or
// that it faces the wrong way ("wrong").
#include <string>

namespace lh::jobs {

inline constexpr const char* kParkingPanel = "UI/Autopark";

// Shows the panel in mode `item`: "slider", "wrong", or anything else for the button.
void ShowParkUi(const std::string& item);

}  // namespace lh::jobs
