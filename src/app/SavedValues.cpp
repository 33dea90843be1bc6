#include "app/SavedValues.h"

#include "state/Prefs.h"

#include <functional>
#include <map>
#include <sstream>

namespace lh::app {
namespace {

template <class T>
std::string text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string text(const glm::vec3& v) {
  return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}
std::string text(bool value) { return value ? "true" : "false"; }

const std::map<std::string, std::function<std::string()>>& table() {
  static const std::map<std::string, std::function<std::string()>> values = {
      {"Player", [] { return Prefs::Player(); }},
      {"Level", [] { return text(Prefs::Level()); }},
      {"Xp", [] { return text(Prefs::Xp()); }},
      {"Money", [] { return text(Prefs::Money()); }},
      {"FirstRun", [] { return text(Prefs::FirstRun()); }},
      {"CurrentTruck", [] { return Prefs::CurrentTruck(); }},
      {"LastPosition", [] { return text(Prefs::LastPosition()); }},
      {"IsTrailerContacted", [] { return text(Prefs::IsTrailerContacted()); }},
      {"Time", [] { return text(Prefs::Time()); }},
      {"CurrentCity", [] { return Prefs::CurrentCity(); }},
      {"Fuel", [] { return text(Prefs::Fuel()); }},
      {"TruckDamage", [] { return text(Prefs::TruckDamage()); }},
      {"TrailerDamage", [] { return text(Prefs::TrailerDamage()); }},
      {"CompetedJobs", [] { return text(Prefs::CompetedJobs()); }},
      {"DistanceDriven", [] { return text(Prefs::DistanceDriven()); }},
  };
  return values;
}

}  // namespace

std::optional<std::string> savedValueText(const std::string& name) {
  auto it = table().find(name);
  if (it == table().end()) return std::nullopt;
  return it->second();
}

}  // namespace lh::app
