#pragma once
// Saved values by their property names, as text: what a scripted session prints and sets.
#include <optional>
#include <string>

namespace lh::app {

// "Money" -> "10000", "LastPosition" -> "(1.5, 0, 20)", "Bought.Daf" -> "true" (owned); empty
// for a name that is not saved.
std::optional<std::string> savedValueText(const std::string& name);

// Writes the value written as savedValueText prints it ("Fuel" "0.05", "LastPosition"
// "(1.5, 0, 20)", "IsTrailerContacted" "true"); false for an unknown name or a text that does
// not read as the value's kind, and then nothing is written.
bool setSavedValueText(const std::string& name, const std::string& text);

}  // namespace lh::app
