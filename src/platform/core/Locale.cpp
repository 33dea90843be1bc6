/*
 * Looks number separators up in a fixed table by language code, using one current code shared by
 * the whole process. setLanguage stores only codes the table has, so the current one can always be
 * found.
 */
#include "platform/core/Locale.h"

#include <SDL.h>

#include <cctype>
#include <map>

namespace lh::locale {
namespace {

const std::map<std::string, NumberFormat>& table() {
  static const std::map<std::string, NumberFormat> formats = {
      {"en", {",", "."}},      {"de", {".", ","}},      {"fr", {"\u202F", ","}},
      {"it", {".", ","}},      {"es", {".", ","}},      {"nl", {".", ","}},
      {"pt", {".", ","}},      {"tr", {".", ","}},      {"pl", {"\u00A0", ","}},
      {"cs", {"\u00A0", ","}}, {"ru", {"\u00A0", ","}}, {"sv", {"\u00A0", ","}},
      {"ja", {",", "."}},      {"zh", {",", "."}},
  };
  return formats;
}

std::string& current() {
  static std::string code = "en";
  return code;
}

}  // namespace

std::string language() { return current(); }

void setLanguage(const std::string& code) { current() = table().count(code) ? code : "en"; }

void detectFromSystem() {
  // English is set first so that it stands when SDL returns no list or no listed language is
  // known.
  setLanguage("en");
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return;
  // SDL orders the list by preference and ends it with a null language. The first known entry
  // wins: "fi" then "de" selects "de".
  for (SDL_Locale* entry = locales; entry->language; ++entry) {
    std::string code = entry->language;
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (table().count(code)) {
      setLanguage(code);
      break;
    }
  }
  SDL_free(locales);
}

const NumberFormat& numberFormat() { return numberFormatFor(current()); }

const NumberFormat& numberFormatFor(const std::string& code) {
  auto found = table().find(code);
  // The table must keep its "en" entry, since at() throws without it.
  return found != table().end() ? found->second : table().at("en");
}

}  // namespace lh::locale
