#pragma once
// A content file that cannot be used: the message names the file, the JSON location and what was
// expected, e.g. "assets/scenes/Main.json at /objects/2/components/0/range: expected a number".
#include <stdexcept>
#include <string>

namespace lh {

class ContentError : public std::runtime_error {
 public:
  ContentError(const std::string& file, const std::string& location, const std::string& problem)
      : std::runtime_error(file + " at " + (location.empty() ? "/" : location) + ": " + problem) {}
};

}  // namespace lh
