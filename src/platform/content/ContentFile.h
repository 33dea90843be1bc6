#pragma once
// Reading content files: JSON with the file named in every error.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/Paths.h"

namespace lh::content {

// Parses a JSON file; throws ContentError naming the file (and the line for a syntax error).
nlohmann::json readJson(const std::string& file);

}  // namespace lh::content
