/*
 * Reads and writes the saved properties of state::Prefs as text, looked up by name. A table maps
 * each name to a pair of closures that value() builds from a getter and setter: reading runs the
 * getter and prints through a text() overload, writing parses with read<T>() and calls the setter
 * only if that succeeds. Names that begin with "Bought." are handled before the table, since the
 * rest of the name is itself an argument. No value is cached here, so a read asks Prefs each time.
 */
#include "app/SavedValues.h"

#include "platform/math/Angles.h"
#include "state/Prefs.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>

namespace lh::app {
namespace {

// Serves the number types. Default stream formatting gives a float at most six significant digits,
// so 0.05f prints as "0.05" and 10000 as "10000".
template <class T>
std::string text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
std::string text(const std::string& value) { return value; }
std::string text(const glm::vec3& v) {
  return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}
// Being a plain function it wins over the template for a bool, which would print 1 or 0, words
// that read<bool> refuses.
std::string text(bool value) { return value ? "true" : "false"; }
// Rotations read and print as their angles in degrees, as content files give them.
std::string text(const glm::quat& rotation) { return text(math::toEuler(rotation)); }

// Each reader takes the whole text or nothing: "12abc" is not a number.
template <class T>
std::optional<T> read(const std::string& text) {
  std::istringstream in(text);
  T value{};
  in >> value;
  // For "12abc" the extraction takes 12 and leaves "abc", so the end is not reached and nothing is
  // returned; "12 " passes because the blank is skipped. Empty text and a number too large for T
  // fail in the extraction itself. That failure is tested before std::ws, which may set the fail
  // bit itself when "12" has already used up the stream.
  if (in.fail() || !(in >> std::ws).eof()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}
// Takes the text as it is, empty or with blanks; the general version would stop at the first blank
// and refuse "two words".
template <>
std::optional<std::string> read(const std::string& text) {
  return text;
}
template <>
std::optional<bool> read(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}
// Brackets and commas become blanks, so "(1.5, 0, 20)" and "1.5 0 20" read alike. Two numbers fail
// the extraction, and a fourth is left over and fails the end test.
template <>
std::optional<glm::vec3> read(const std::string& text) {
  std::string numbers = text;
  for (char& c : numbers)
    if (c == '(' || c == ')' || c == ',') c = ' ';
  std::istringstream in(numbers);
  glm::vec3 v;
  in >> v.x >> v.y >> v.z;
  if (in.fail() || !(in >> std::ws).eof()) return std::nullopt;
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
  return v;
}

// Has to stay below the vec3 specialization, which must be declared before its first use. The
// three angles follow the same rules as a position and are then turned into a rotation.
template <>
std::optional<glm::quat> read(const std::string& text) {
  const std::optional<glm::vec3> angles = read<glm::vec3>(text);
  if (!angles) return std::nullopt;
  return math::fromEuler(*angles);
}

// `set` returns false when the text did not parse, and then the property's setter has not been
// called.
struct SavedValue {
  std::function<std::string()> get;
  std::function<bool(const std::string&)> set;
};

// The setter's parameter type is deduced from the one overload that returns nothing, so a
// property is named once: value<int>(Prefs::Level, Prefs::Level).
template <class T, class Written>
SavedValue value(T (*get)(), void (*set)(Written)) {
  // T is named by the caller while Written is deduced, so a setter may take a const reference
  // where the getter returns a plain value. The closures copy only the function pointers.
  return {[get] { return text(get()); },
          [set](const std::string& written) {
            const std::optional<T> parsed = read<T>(written);
            if (parsed) set(*parsed);
            return parsed.has_value();
          }};
}

// Built on the first call and unchanged afterwards. A new property needs one line here, and its
// type needs both a text() and a read() that agree on the format.
const std::map<std::string, SavedValue>& table() {
  static const std::map<std::string, SavedValue> values = {
      {"Player", value<std::string>(state::Prefs::Player, state::Prefs::Player)},
      {"Level", value<int>(state::Prefs::Level, state::Prefs::Level)},
      {"Xp", value<int>(state::Prefs::Xp, state::Prefs::Xp)},
      {"Money", value<float>(state::Prefs::Money, state::Prefs::Money)},
      {"MoneySpent", value<float>(state::Prefs::MoneySpent, state::Prefs::MoneySpent)},
      {"MoneyEarnt", value<float>(state::Prefs::MoneyEarnt, state::Prefs::MoneyEarnt)},
      {"FirstRun", value<bool>(state::Prefs::FirstRun, state::Prefs::FirstRun)},
      {"CurrentTruck", value<std::string>(state::Prefs::CurrentTruck, state::Prefs::CurrentTruck)},
      {"TruckTopColor",
       value<std::string>(state::Prefs::TruckTopColor, state::Prefs::TruckTopColor)},
      {"TruckBottomColor",
       value<std::string>(state::Prefs::TruckBottomColor, state::Prefs::TruckBottomColor)},
      {"TruckTopItem", value<int>(state::Prefs::TruckTopItem, state::Prefs::TruckTopItem)},
      {"TruckMiddleItem", value<int>(state::Prefs::TruckMiddleItem, state::Prefs::TruckMiddleItem)},
      {"TruckBottomItem", value<int>(state::Prefs::TruckBottomItem, state::Prefs::TruckBottomItem)},
      {"LastPosition", value<glm::vec3>(state::Prefs::LastPosition, state::Prefs::LastPosition)},
      {"LastRotation", value<glm::quat>(state::Prefs::LastRotation, state::Prefs::LastRotation)},
      {"LastTrailerRotation",
       value<glm::quat>(state::Prefs::LastTrailerRotation, state::Prefs::LastTrailerRotation)},
      {"IsTrailerContacted",
       value<bool>(state::Prefs::IsTrailerContacted, state::Prefs::IsTrailerContacted)},
      {"Time", value<std::int64_t>(state::Prefs::Time, state::Prefs::Time)},
      {"CurrentCity", value<std::string>(state::Prefs::CurrentCity, state::Prefs::CurrentCity)},
      {"Fuel", value<float>(state::Prefs::Fuel, state::Prefs::Fuel)},
      {"TruckDamage", value<float>(state::Prefs::TruckDamage, state::Prefs::TruckDamage)},
      {"TrailerDamage", value<float>(state::Prefs::TrailerDamage, state::Prefs::TrailerDamage)},
      {"CompetedJobs", value<int>(state::Prefs::CompetedJobs, state::Prefs::CompetedJobs)},
      {"DistanceDriven", value<int>(state::Prefs::DistanceDriven, state::Prefs::DistanceDriven)},
      {"Quality", value<std::string>(state::Prefs::Quality, state::Prefs::Quality)},
      {"Controller", value<int>(state::Prefs::Controller, state::Prefs::Controller)},
      {"Gear", value<std::string>(state::Prefs::Gear, state::Prefs::Gear)},
      {"Camera", value<int>(state::Prefs::Camera, state::Prefs::Camera)},
      {"JobID", value<int>(state::Prefs::Job::JobID, state::Prefs::Job::JobID)},
      {"JobName", value<std::string>(state::Prefs::Job::Name, state::Prefs::Job::Name)},
      {"JobFrom", value<std::string>(state::Prefs::Job::From, state::Prefs::Job::From)},
      {"JobTo", value<std::string>(state::Prefs::Job::To, state::Prefs::Job::To)},
      {"JobReward", value<float>(state::Prefs::Job::Reward, state::Prefs::Job::Reward)},
      {"JobKm", value<int>(state::Prefs::Job::Km, state::Prefs::Job::Km)},
      {"JobTime", value<std::int64_t>(state::Prefs::Job::Time, state::Prefs::Job::Time)},
  };
  return values;
}

// "Bought.Daf": whether the truck or trailer of that name is owned.
constexpr std::string_view kBought = "Bought.";

// "Bought.Daf" gives "Daf". The bare prefix gives nothing and so goes on to the table, where it is
// unknown.
std::optional<std::string> boughtName(const std::string& name) {
  if (!name.starts_with(kBought) || name.size() == kBought.size()) return std::nullopt;
  return name.substr(kBought.size());
}

}  // namespace

// The session's hook in playScript asks here first and turns to driveValueText only on an empty
// result, so a name added to the table hides a drive value of the same name.
std::optional<std::string> savedValueText(const std::string& name) {
  if (const std::optional<std::string> offer = boughtName(name))
    return text(state::Prefs::GetTruckBought(*offer));
  auto it = table().find(name);
  if (it == table().end()) return std::nullopt;
  return it->second.get();
}

// Inside this function the parameter hides the text() overloads.
bool setSavedValueText(const std::string& name, const std::string& text) {
  // Ownership is only ever given, never taken back.
  if (const std::optional<std::string> offer = boughtName(name)) {
    if (text != "true") return false;
    state::Prefs::SetTruckBought(*offer);
    return true;
  }
  auto it = table().find(name);
  // The end test comes first, so the iterator is not followed for an unknown name.
  return it != table().end() && it->second.set(text);
}

}  // namespace lh::app
