// The current-job page and the menu map: the held job's route, pins and progress, the texts of
// the page and the dashboard's job line; the route preview of a selected offer.
#include "jobs/JobList.h"

#include "drive/Init.h"
#include "menus/OrbitMap.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/splines/SplineComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

#include <algorithm>
#include <cmath>

namespace lh::jobs {

namespace {

constexpr const char* kRoutes = "Assets/MenuNavigation/Navs";
constexpr const char* kPins = "Assets/MenuNavigation/Canvas/Pins/";
constexpr const char* kJobLine = "UI/DashBoard/BottomBg/CurrentJob";
// The map rig's local position that centres a pin: its world x and z less these.
constexpr float kRigOffsetX = 17000, kRigOffsetY = 332;
// The map camera's height above the map and the map picture's width to height.
constexpr float kMapCameraHeight = 700, kMapAspect = 1.6f, kMapMargin = 60;
constexpr float kPreviewSeconds = 4;

// The test is case-sensitive, and an empty part is found in any text, so showRoutesBetween rejects
// empty city names before it asks.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

void setTextAt(const std::string& path, const std::string& text) {
  lh::GameObject* object = lh::find(path);
  if (auto* label = object ? object->getComponent<lh::Text>() : nullptr) label->text = text;
}

// A missing pin gives the world origin, so callers can do their sums without a null check.
glm::vec3 pinPosition(const std::string& city) {
  const lh::GameObject* pin = lh::find(kPins + city);
  return pin ? pin->transform().position() : glm::vec3(0);
}

// The search runs only while the caller's reference is empty, and its result is stored there for
// the next call. Null means no map was found, and callers then leave the view alone.
menus::OrbitMap* findOrbit(lh::Ref<menus::OrbitMap>& orbit, const lh::GameObject& board) {
  if (!orbit) {
    lh::GameObject* map = board.find("Nav/RawImage");
    orbit = map ? map->getComponent<menus::OrbitMap>() : nullptr;
  }
  return orbit.get();
}

// The field of view (degrees) that shows both pins with a margin.
float fieldOfViewFor(glm::vec3 a, glm::vec3 b) {
  // Half the view must hold half the distance plus the margin; the x half is divided by the aspect
  // because the angle is vertical. Pins 1600 apart in x and 400 in z need max(260, 860 / 1.6 =
  // 537.5), and 2 * atan(537.5 / 700) is about 75 degrees.
  const float halfHeight = std::max((std::abs(a.z - b.z) / 2 + kMapMargin),
                                    (std::abs(a.x - b.x) / 2 + kMapMargin) / kMapAspect);
  return glm::degrees(2 * std::atan(halfHeight / kMapCameraHeight));
}

}  // namespace

// One route serves both directions, so its name only has to contain both cities. From B to A, a
// route named A-B matches but does not start with B, so isDirectionCorrect stays false and the
// spline is run from its end. If several routes match, all are shown and the last one supplies the
// spline.
void JobList::showRoutesBetween(const std::string& from, const std::string& to) {
  lh::GameObject* routes = lh::find(kRoutes);
  if (!routes) return;
  isDirectionCorrect = false;
  lh::SplinePath* chosen = nullptr;
  for (const auto& route : routes->children()) {
    const std::string& name = route->name();
    const bool match = !from.empty() && !to.empty() && contains(name, from) && contains(name, to);
    route->setActive(match);
    if (!match) continue;
    chosen = route->getComponent<lh::SplinePath>();
    if (name.starts_with(from)) isDirectionCorrect = true;
  }
  // Without a match this passes null; the preview's loop and previewRoute both test the spline
  // before using it.
  if (sc) sc->setSpline(chosen);
}

// Each pin swaps its plain image for the "To" flag when it is the destination; a name that no pin
// carries puts every image back.
void JobList::showDestinationPin(const std::string& to) {
  lh::GameObject* pins = lh::find("Assets/MenuNavigation/Canvas/Pins");
  if (!pins) return;
  for (const auto& pin : pins->children()) {
    const bool destination = pin->name() == to;
    if (lh::GameObject* flag = pin->find("To")) flag->setActive(destination);
    if (lh::GameObject* image = pin->find("Image")) image->setActive(!destination);
  }
}

// Brings the map to a neutral state before showHeldJob or showNoJob fills the page. Both set the
// orbit again, so the default view given here lasts only when no job is held and the current city
// is empty.
void JobList::SetCurrentJobMenu() {
  if (!tractor) findTractor();
  if (tractor) {
    tractor->setActive(false);
    tracPos = tractor->transform().position();
  }
  // A preview left running would keep writing its own position every frame, now along the held
  // job's route.
  stopRoutine("driveTractorAlongRoute");
  if (menus::OrbitMap* orbit = findOrbit(orbitNav, gameObject())) {
    orbit->distance = 70;
    orbit->m_orbitX = 1039;
    orbit->m_orbitY = -1065;
  }
  showDestinationPin("");
  lh::GameObject* pins = lh::find("Assets/MenuNavigation/Canvas/Pins");
  const std::string current = state::Prefs::CurrentCity();
  for (std::size_t i = 0; pins && i < pins->childCount(); ++i) {
    lh::GameObject* image = pins->child(i).find("Image");
    if (auto* graphic = image ? image->getComponent<lh::Graphic>() : nullptr) {
      const bool here = pins->child(i).name() == current;
      graphic->color = here ? glm::vec4(0.3254902f, 1, 0, 1) : glm::vec4(1);
    }
  }
  if (state::Prefs::Job::JobID() != 0) {
    showHeldJob();
  } else {
    showNoJob();
  }
}

void JobList::showCurrentJobPage() {
  shownAt("Jobs", false);
  shownAt("Panel", true);
  SetCurrentJobMenu();
}

void JobList::showHeldJob() {
  const std::string from = state::Prefs::Job::From(), to = state::Prefs::Job::To();
  const int km = state::Prefs::Job::Km();
  const float reward = state::Prefs::Job::Reward();
  // This has to come first: it picks the spline and sets isDirectionCorrect, which setForward and
  // pos below depend on.
  showRoutesBetween(from, to);
  showDestinationPin(to);
  if (menus::OrbitMap* orbit = findOrbit(orbitNav, gameObject())) {
    // The view centres midway between the pins: x at 17200 and 17800 gives 17500 - 17000 = 500.
    orbit->m_orbitX = (pinPosition(to).x + pinPosition(from).x) / 2 - kRigOffsetX;
    orbit->m_orbitY = (pinPosition(to).z + pinPosition(from).z) / 2 - kRigOffsetY;
    orbit->distance = 50;
  }
  if (sc) sc->setForward(isDirectionCorrect);
  const drive::Init* init = drive::Init::current();
  const float p = init ? init->progress._navYuzde : 0;
  lh::GameObject* bar = at("Panel/CurrentJob/Perc");
  if (auto* slider = bar ? bar->getComponent<lh::Slider>() : nullptr) slider->setValue(p);
  // The label shows the distance left, rounded down: 400 km at 25 percent gives 300 KM.
  textAt("Panel/CurrentJob/Perc/Fill Area/Fill/Km",
         std::to_string(int(std::floor(float(km) - float(km) / 100 * p))) + " KM");
  shownAt("Panel/CurrentJob/Perc/Fill Area/Fill/Km", p >= 15);
  // Turns the percentage into a place on the spline, 0 to 1. At 30 percent a forward route gives
  // 0.3, and one run from its end gives |1 - 0.3| = 0.7.
  pos = std::abs((isDirectionCorrect ? 0.0f : 1.0f) - p / 100);
  _update = true;
  shownAt("Panel/NoJob", false);
  shownAt("Panel/CurrentJob", true);
  lh::GameObject* picture = at("Panel/CurrentJob/Trailer");
  auto* image = picture ? picture->getComponent<lh::RawImage>() : nullptr;
  const std::vector<garage::TruckList::Truck> offers = garageTrailers();
  const auto trailer =
      std::ranges::find(offers, state::Prefs::Job::Name(), &garage::TruckList::Truck::Name);
  // A job whose trailer is not in the list leaves the picture as it was.
  if (image && trailer != offers.end()) image->texture = cardPicture(trailer->Image);

  const std::string money = state::KoraTools::MoneyStr(reward);
  textAt("Panel/CurrentJob/Path", from + " to " + to);
  textAt("Panel/CurrentJob/Reward/Value", money);
  textAt("Panel/CurrentJob/Km/Value", std::to_string(km) + " KM");
  // The text shows what is left intact: a damage of 0.237 is floored to 23 and reads "% 77".
  const int damage = int(std::floor(state::Prefs::TrailerDamage() * 100));
  textAt("Panel/CurrentJob/CargoDamage/Value", "% " + std::to_string(100 - damage));
  // The test avoids a division by zero when the stored distance is 0; otherwise the cents are cut
  // off, so 5000 over 450 km shows 11.
  textAt("Panel/CurrentJob/KMP/Value", "$ " + std::to_string(km > 0 ? int(reward / float(km)) : 0));
  textAt("Panel/CurrentJob/Warn/Sure/Text", "Do you want to Cancel Job \r\nfor a penalty of " +
                                                state::KoraTools::MoneyStr(reward / 5) + "?");
  setTextAt(kJobLine, "To: " + to + ", " + money);
}

void JobList::showNoJob() {
  shownAt("Panel/NoJob", true);
  shownAt("Panel/CurrentJob", false);
  lh::GameObject* bar = at("Panel/CurrentJob/Perc");
  if (auto* slider = bar ? bar->getComponent<lh::Slider>() : nullptr) slider->setValue(0);
  shownAt("Panel/CurrentJob/Perc/Fill Area/Fill/Km", false);
  if (tractor) tractor->setActive(false);
  showRoutesBetween("", "");
  setTextAt(kJobLine, "");
  const std::string current = state::Prefs::CurrentCity();
  menus::OrbitMap* orbit = findOrbit(orbitNav, gameObject());
  // With no city to centre on, the default view from SetCurrentJobMenu stays.
  if (current.empty() || !orbit) return;
  orbit->m_orbitX = pinPosition(current).x - kRigOffsetX;
  orbit->m_orbitY = pinPosition(current).z - kRigOffsetY;
  orbit->distance = 50;
}

// Uses the spline and direction that showRoutesBetween chose, so that call must come before this
// one. Here the orbit's distance takes a field of view in degrees, fitted to the two pins, where
// the current-job page uses a fixed 50. Stopping the old routine first makes the icon start again
// from the origin.
void JobList::previewRoute(const std::string& from, const std::string& to) {
  if (menus::OrbitMap* orbit = findOrbit(orbitNav, gameObject())) {
    const glm::vec3 a = pinPosition(from), b = pinPosition(to);
    orbit->m_orbitX = (a.x + b.x) / 2 - kRigOffsetX;
    orbit->m_orbitY = (a.z + b.z) / 2 - kRigOffsetY;
    orbit->distance = fieldOfViewFor(a, b);
  }
  stopRoutine("driveTractorAlongRoute");
  // The routine uses sc before its own first check, so it must not be started without one.
  if (sc && sc->spline && isActiveAndEnabled())
    startRoutine(driveTractorAlongRoute(), "driveTractorAlongRoute");
}

lh::Routine JobList::driveTractorAlongRoute() {
  // The icon drives the selected route from its origin to its destination, again and again.
  sc->setForward(isDirectionCorrect);
  if (tractor) tractor->setActive(true);
  double started = lh::Time::realtimeSinceStartup();
  while (sc && sc->spline) {
    // The share of the pass done so far: 3 seconds in it is 0.75, which becomes place 0.25 on a
    // route run from its end. Past 1 the clock restarts and the icon jumps back to the origin.
    float share = float((lh::Time::realtimeSinceStartup() - started) / kPreviewSeconds);
    if (share > 1) {
      started = lh::Time::realtimeSinceStartup();
      share = 0;
    }
    sc->setRelativePosition(isDirectionCorrect ? share : 1 - share);
    co_await lh::nextFrame();
  }
}

}  // namespace lh::jobs
