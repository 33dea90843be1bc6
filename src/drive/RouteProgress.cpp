/*
 * Builds the job's route from template pieces and measures how far the truck has come along it.
 * SetNavigation assembles or reveals the route and starts lengthRoutine, which sums the piece
 * lengths, loads the saved records and starts the repeating measurement. The records in navperc
 * carry progress from one measurement to the next, and _calculatePerc keeps the loop alive until
 * FinishJob clears everything. restore() has to come first, because it supplies the saved text,
 * the labels and the ring.
 */
#include "drive/RouteProgress.h"

#include "drive/DrivingScene.h"
#include "drive/Init.h"
#include "platform/content/Resources.h"
#include "platform/core/Instantiate.h"
#include "platform/math/Angles.h"
#include "platform/splines/SplineComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"
#include "world/NavigationPath.h"

#include <algorithm>
#include <cmath>

namespace lh::drive {

using lh::GameObject;

namespace {

// Pieces with a hyphen in the name are left out of both the total and the covered length, so the
// two stay comparable.
bool countsForProgress(const GameObject& piece) {
  return piece.name().find('-') == std::string::npos;
}

float splineLength(const GameObject& piece) {
  const lh::SplinePath* path = piece.getComponent<lh::SplinePath>();
  return path ? path->length() : 0.0f;
}

// A copy of a route piece under the route object, keeping its placement relative to the route
// object as it has it relative to the resource's root.
void copyPiece(const GameObject& piece, GameObject& route) {
  GameObject& copy = lh::instantiate(piece, route);
  copy.transform().setLocalPosition(piece.transform().localPosition());
  copy.transform().setLocalRotation(piece.transform().localRotation());
  copy.transform().setLocalScale(piece.transform().localScale());
}

// Every piece of a group once for each of its NavigateTo entries that puts it on the route.
void copyGroup(const GameObject* group, GameObject& route, const std::string& from,
               const std::string& to) {
  if (!group) return;
  for (const auto& piece : group->children()) {
    const world::NavigationPath* path = piece->getComponent<world::NavigationPath>();
    if (!path) continue;
    for (const world::NavigationPath::Navigate& entry : path->NavigateTo) {
      if (state::Custom::cityName(entry.From) != from) continue;
      for (state::Custom::Cities city : entry.To) {
        if (state::Custom::cityName(city) == to) copyPiece(*piece, route);
      }
    }
  }
}

}  // namespace

// Keeps the saved records as plain text for now; lengthRoutine parses them once the route exists.
void RouteProgress::restore() {
  savedPercentage = state::Prefs::NavPercentage();
  KMLeft = componentAt<lh::Text>("UI/DashBoard/Nav/Text/KmLeft");
  KMLeftInside = componentAt<lh::Text>("UI/DashBoard/InCam/KmLeft");
  NavPercImage = componentAt<lh::UiImage>("UI/DashBoard/NavPercentage");
  showKmPill();
}

std::string RouteProgress::savedText() const { return state::NavPercentageText::write(navperc); }

// With instantiate the route is rebuilt, hidden if setActive is false; a later call with (false,
// true) reveals that same route and starts measuring. The records are emptied in every case, since
// lengthRoutine appends the saved ones.
void RouteProgress::SetNavigation(bool instantiate, bool setActive) {
  navperc.clear();
  if (!instantiate) {
    if (setActive && _navPath) {
      _navPath->setActive(true);
      owner_.startRoutine(lengthRoutine(), "lengthRoutine");
    }
    return;
  }
  while (GameObject* old = lh::find("NavigationPath")) lh::destroy(*old);
  GameObject& route = lh::Engine::instance().scene().createObject("NavigationPath");
  route.transform().setLocalRotation(lh::math::fromEuler(180, 0, 0));
  route.transform().setLocalPosition({0, -2, 0});
  if (!setActive) route.setActive(false);

  const std::string from = state::Prefs::Job::From(), to = state::Prefs::Job::To();
  // If the resource is missing the route object still exists but stays empty, and its total length
  // is then 0.
  if (std::shared_ptr<const GameObject> navigation = lh::resources::load("Navigation")) {
    if (const GameObject* exit = navigation->find("City/" + from + "Exit")) copyPiece(*exit, route);
    if (const GameObject* enter = navigation->find("City/" + to + "Enter"))
      copyPiece(*enter, route);
    copyGroup(navigation->find("Roads"), route, from, to);
    copyGroup(navigation->find("Junction"), route, from, to);
  }
  if (GameObject* point = lh::find("Areas/DeliverAreas/" + to + "/ParkPoint")) {
    lh::resources::instantiate("ParkSpot", point->transform().position(),
                               point->transform().rotation(), point->parent());
  }
  // Has to be set before lengthRoutine starts, which works on this reference.
  _navPath = &route;
  if (setActive) owner_.startRoutine(lengthRoutine(), "lengthRoutine");
}

lh::Routine RouteProgress::lengthRoutine() {
  co_await lh::waitSeconds(1);
  // The route can be destroyed during the one-second wait, for example by FinishJob.
  if (!_navPath) co_return;
  _navPercTotalLength = 0;
  for (const auto& piece : _navPath->children()) {
    if (countsForProgress(*piece)) _navPercTotalLength += splineLength(*piece);
  }
  if (!savedPercentage.empty()) {
    for (NavPercentage& record : state::NavPercentageText::read(savedPercentage))
      navperc.push_back(std::move(record));
  }
  // Must be true before progressRoutine starts, as its loop tests the flag first.
  _calculatePerc = true;
  _percTotatlKm = float(state::Prefs::Job::Km());
  if (NavPercImage) {
    NavPercImage->fillAmount = 0;
    NavPercImage->gameObject().setActive(true);
  }
  owner_.startRoutine(progressRoutine(), "progressRoutine");
}

lh::Routine RouteProgress::progressRoutine() {
  while (_calculatePerc) {
    co_await lh::waitSeconds(3);
    // Tested again because the job may have finished during the three seconds.
    if (!_calculatePerc) co_return;
    measureProgress();
  }
}

// Adds up the covered length afresh each time: completed pieces count in full, started ones by the
// truck's nearest point. The sum then feeds the percentage, the label and the ring.
void RouteProgress::measureProgress() {
  if (!_navPath || !owner_.truck) return;
  const glm::vec3 truckPosition = owner_.truck->transform().position();
  float covered = 0;
  for (const auto& child : _navPath->children()) {
    const GameObject& piece = *child;
    if (!countsForProgress(piece)) continue;
    const lh::SplinePath* path = piece.getComponent<lh::SplinePath>();
    auto record = std::find_if(navperc.begin(), navperc.end(),
                               [&](const NavPercentage& r) { return r.Name == piece.name(); });
    // Completion is permanent: the recorded length still counts when the truck drives away or back
    // over the piece.
    if (record != navperc.end() && record->Completed) {
      covered += record->Lenght;
      continue;
    }
    if (!path) continue;
    const bool reversed = world::drivenAgainstItsPoints(piece);
    const std::vector<GameObject*> points = path->controlPoints();
    if (points.empty()) continue;
    const glm::vec3 start = (reversed ? points.back() : points.front())->transform().position();
    // A piece is first opened when the truck comes within 120 units of its start. Otherwise a
    // distant piece would count, since every spline has some nearest point. Once a record exists
    // the distance no longer matters.
    if (record == navperc.end() && glm::distance(start, truckPosition) >= 120) continue;
    const float u = path->relativePositionOfNearestWorldPoint(truckPosition);
    // Turns the position into the share driven from the truck's end: 0.2 on a reversed piece means
    // 0.8 is done.
    const float f = reversed ? 1 - u : u;
    if (f <= 0) continue;
    if (record == navperc.end()) {
      navperc.push_back({piece.name(), false, path->length()});
      // push_back may move the vector's storage, so the iterator is taken anew.
      record = navperc.end() - 1;
    }
    // The last percent is waived, as the truck seldom meets the exact end. At 0.995 of a 400 unit
    // piece this round adds 398, the next one the full 400.
    if (f >= 0.99f) record->Completed = true;
    covered += f * path->length();
  }
  _navPercFinishedLength = covered;
  // With a total of 2000 and 500 covered this gives 100 - 75 = 25 percent. The test avoids
  // dividing by zero on an empty route.
  _navYuzde = _navPercTotalLength > 0
                  ? 100 - (_navPercTotalLength - covered) / _navPercTotalLength * 100
                  : 0;
  // Rounds down: 25 percent of a 150 km job leaves 112.5, shown as 112.
  const int kilometres = int(std::floor(_percTotatlKm - _navYuzde * _percTotatlKm / 100));
  lh::Text* label = isInside ? KMLeftInside.get() : KMLeft.get();
  if (label) label->text = std::to_string(kilometres) + " KM";
  // Follows the label update because the pill's visibility depends on the text of KMLeft.
  showKmPill();
  if (NavPercImage) NavPercImage->fillAmount = _navYuzde / 100;
}

// Ends the measurement and wipes the progress both in memory and in Prefs, so the next job does
// not inherit these records.
void RouteProgress::FinishJob() {
  _calculatePerc = false;
  navperc.clear();
  state::Prefs::NavPercentage("");
  savedPercentage.clear();
  if (KMLeft) KMLeft->text.clear();
  if (KMLeftInside) KMLeftInside->text.clear();
  // The label is empty by now, so this call hides the pill.
  showKmPill();
  _navPercFinishedLength = _navYuzde = _percTotatlKm = _navPercTotalLength = 0;
  owner_.stopRoutine("progressRoutine");
  if (NavPercImage) NavPercImage->gameObject().setActive(false);
  if (_navPath) lh::destroy(*_navPath);
}

// Copies the arrow generator under a route piece and gives it that piece's spline before
// activating it. Arrows on a piece that is not straight are turned round shortly after.
void RouteProgress::SetNavArrows(GameObject& piece, bool isStraight) {
  const GameObject* generator = lh::find("Navigation/Generator");
  if (!generator) return;
  GameObject& copy = lh::instantiate(*generator, piece);
  copy.name("Generator");
  if (GameObject* spline = copy.find("Spline Path")) {
    if (auto* arrows = spline->getComponent<lh::SplineArrowGenerator>())
      arrows->setInputSpline(piece.getComponent<lh::SplinePath>());
  }
  copy.setActive(true);
  if (!isStraight) owner_.startRoutine(flipArrowsLater(&copy));
}

lh::Routine RouteProgress::flipArrowsLater(lh::Ref<GameObject> generator) {
  co_await lh::waitSeconds(0.4);
  if (!generator) co_return;
  for (auto* arrows : generator->getComponentsInChildren<lh::SplineArrowGenerator>(true)) {
    for (GameObject* arrow : arrows->arrows()) {
      const float z = arrow->transform().localEulerAngles().z;
      // A half turn about z, with x and y reset to zero: an arrow at z 30 ends at -150.
      arrow->transform().setLocalEulerAngles({0, 0, z - 180});
    }
  }
}

void RouteProgress::showKmPill() {
  // The pill behind the kilometres left: an empty one would float over the truck's tail lamps.
  auto* pill = componentAt<lh::UiImage>("UI/DashBoard/Nav");
  // Switches off the image component alone; the object and the label beneath it stay active.
  if (pill) pill->enabled(KMLeft && !KMLeft->text.empty());
}

}  // namespace lh::drive
