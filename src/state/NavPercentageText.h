#pragma once
// The saved route progress (NavPercentage of Prefs): records "name:True:length|", one after
// another, lengths in the current locale's number format.
#include <string>
#include <string_view>
#include <vector>

namespace lh::state {

// Progress of one route segment. The driving scene's own record type can be this one.
struct NavProgressRecord {
  std::string Name;        // scene name of the segment's object
  bool Completed = false;  // at least 99 % of the segment covered
  float Lenght = 0;        // the segment's spline length in world units when recorded

  bool operator==(const NavProgressRecord&) const = default;
};

class NavPercentageText {
 public:
  NavPercentageText() = delete;

  // The records in order, each ended by "|"; the empty text for no records.
  static std::string write(const std::vector<NavProgressRecord>& records);

  // Reads leniently: drops the last character, splits at "|" and each part at ":"; a missing or
  // unreadable flag reads false, a missing or unreadable length 0, an empty part is skipped.
  static std::vector<NavProgressRecord> read(const std::string& text);

  // A length as written: shortest text that reads back to the same float, no group separators,
  // the locale's decimal separator.
  static std::string formatLength(float length);
  // Accepts the locale's decimal separator, and "." or "," as well, so that progress saved under
  // another language still reads; anything else that is not a plain number reads as 0.
  static float parseLength(std::string_view text);
};

}  // namespace lh::state
