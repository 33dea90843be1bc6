/*
 * Turns a catalogue file into two lists of offers, checking each entry completely before copying
 * its values. The first fault throws, so a caller gets a whole catalogue or none. One set of names
 * travels through both lists, trucks first, so when a trailer repeats a truck's name the error
 * points at the trailer.
 */
#include "truck/models/Catalogue.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/core/Paths.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>

namespace lh::truck {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
  throw lh::ContentError(file, where, what);
}

// A whole number from `minimum` up to what an int holds.
bool wholeNumberFrom(const nlohmann::json& value, int minimum) {
  if (!value.is_number_integer()) return false;
  // Unsigned values are compared with the int limit first, because a huge one read as signed would
  // wrap: 18446744073709551615 would turn into -1. A number written as 380.0 is a float to the
  // parser and is refused above.
  if (value.is_number_unsigned())
    return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()) &&
           std::int64_t(value.get<std::uint64_t>()) >= minimum;
  return value.get<std::int64_t>() >= minimum &&
         value.get<std::int64_t>() <= std::numeric_limits<int>::max();
}

CatalogueEntry readEntry(const nlohmann::json& j, const std::string& file,
                         const std::string& where) {
  if (!j.is_object()) fail(file, where, "expected an object with Name, Price, Hp, Level and Image");
  CatalogueEntry e;
  auto field = [&](const char* key) -> const nlohmann::json& {
    if (!j.contains(key)) fail(file, where, std::string("missing ") + key);
    return j.at(key);
  };
  // All five keys are looked up before any value is checked, so a missing field is reported ahead
  // of a wrong one.
  const nlohmann::json& name = field("Name");
  const nlohmann::json& price = field("Price");
  const nlohmann::json& hp = field("Hp");
  const nlohmann::json& level = field("Level");
  const nlohmann::json& image = field("Image");
  if (!name.is_string() || name.get<std::string>().empty())
    fail(file, where + ".Name", "expected a name");
  // The upper bound is tested as a double because the price is narrowed to float below: 1e39 is
  // refused here, 0 passes.
  if (!price.is_number() || price.get<double>() < 0 ||
      price.get<double>() > std::numeric_limits<float>::max())
    fail(file, where + ".Price", "expected a price of 0 or more");
  if (!wholeNumberFrom(hp, 0)) fail(file, where + ".Hp", "expected a whole number of 0 or more");
  if (!wholeNumberFrom(level, 1)) fail(file, where + ".Level", "expected a level of 1 or more");
  if (!image.is_string()) fail(file, where + ".Image", "expected a resource path");
  e.Name = name.get<std::string>();
  e.Price = price.get<float>();
  e.Hp = hp.get<int>();
  e.Level = level.get<int>();
  e.Image = image.get<std::string>();
  return e;
}

std::vector<CatalogueEntry> readList(const nlohmann::json& root, const char* key,
                                     const std::string& file, std::set<std::string>& names) {
  // An empty list passes, a missing one does not. The contains test must come first, since
  // indexing a const object needs the key to exist.
  if (!root.contains(key) || !root[key].is_array()) fail(file, key, "expected a list of offers");
  std::vector<CatalogueEntry> list;
  for (std::size_t i = 0; i < root[key].size(); ++i) {
    // Gives "trailers[2]" for the third trailer, and readEntry appends the field, as in
    // "trailers[2].Price".
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    list.push_back(readEntry(root[key][i], file, where));
    if (!names.insert(list.back().Name).second) {
      fail(file, where + ".Name",
           "\"" + list.back().Name +
               "\" is already offered; trucks and trailers share ownership by name");
    }
  }
  return list;
}

}  // namespace

Catalogue readCatalogue(const std::string& file) {
  const nlohmann::json root = lh::content::readJson(file);
  std::set<std::string> names;
  Catalogue catalogue;
  catalogue.trucks = readList(root, "trucks", file, names);
  catalogue.trailers = readList(root, "trailers", file, names);
  return catalogue;
}

// Reads and checks the file again on each call; nothing is cached here.
Catalogue loadCatalogue() { return readCatalogue(cataloguePath()); }

std::string cataloguePath() { return lh::paths::assetsFolder() + "/catalogue.json"; }

}  // namespace lh::truck
