#pragma once
// Reading content files: JSON with the file named in every error.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/Paths.h"

namespace lh::content {

// Content nests a few levels deep (a truck model about twenty); anything near this is a
// mistake, and a document is refused at this depth while it is read, before any code walks it.
constexpr std::size_t maxDepth = 100;

// Parses JSON text; every problem, syntax, a number out of range or nesting deeper than
// maxDepth, throws ContentError naming `file` and the byte or the place ("/objects/3/size/0").
nlohmann::json parseJson(const std::string& text, const std::string& file);
// Reads and parses a file the same way (a file that cannot be read is a ContentError too).
nlohmann::json readJson(const std::string& file);

}  // namespace lh::content
