#pragma once
// Linked GL programs kept between runs in a folder (the profile's cache), one file per program,
// keyed by the driver (vendor, renderer, version) and the program's sources: a driver update or a
// changed shader makes a new key, and the old file is never read for it. Anything wrong with a
// kept file (damaged, truncated, refused by the driver) only means compiling as without a cache.
// Needs a current context.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace lh {

class GlProgramCache {
 public:
  // An empty folder, or a driver without program binaries, keeps nothing.
  explicit GlProgramCache(std::string folder);

  bool enabled() const { return !folder_.empty(); }
  // Asks the driver for binaries that can be read back; call before linking.
  void prepareForLinking(GLuint program) const;
  // Links `program` from the binary kept for `sources`; false when there is none or it is not
  // usable, in which case the file is removed and `program` must be made afresh.
  bool load(GLuint program, std::string_view sources);
  // Keeps the binary of the linked `program` made from `sources` for later runs.
  void store(GLuint program, std::string_view sources);

  struct Counts {
    int loaded = 0, stored = 0, refused = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  std::string fileFor(std::string_view sources) const;
  std::string keyFor(std::string_view sources) const;
  std::string folder_;
  std::string driver_;
  Counts counts_;
};

}  // namespace lh
