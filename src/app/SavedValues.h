#pragma once
// Saved values by their property names, as text: what a scripted session prints.
#include <optional>
#include <string>

namespace lh::app {

// "Money" -> "10000", "LastPosition" -> "(1.5, 0, 20)"; empty for a name that is not saved.
std::optional<std::string> savedValueText(const std::string& name);

}  // namespace lh::app
