#pragma once
// Number separators per language, from our own table. The C library's named locales are not used:
// the "C" locale has no grouping, named locales differ between systems and phone C libraries lack
// them.
#include <string>

namespace lh::locale {

struct NumberFormat {
  std::string groupSeparator;    // UTF-8, may be more than one byte (French uses U+202F)
  std::string decimalSeparator;  // UTF-8
  int groupSize = 3;
};

// The language in use, a lower-case ISO 639-1 code ("en", "de", "fr", ...).
std::string language();

// Chooses the language; an unknown code falls back to English separators.
void setLanguage(const std::string& code);

// Picks the language from the system's preferred locales (SDL); English when none is known.
void detectFromSystem();

// Separators of the language in use.
const NumberFormat& numberFormat();

// Separators of a given language (English for an unknown code).
const NumberFormat& numberFormatFor(const std::string& code);

}  // namespace lh::locale
