// The job board's life on the menu, its list page with the refresh block, the selection of an
// offer and the map's tractor icon.
#include "jobs/JobList.h"

#include "jobs/JobOffers.h"
#include "jobs/SetCity.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/splines/SplineComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace lh::jobs {

namespace {

constexpr const char* kRows = "Jobs/ScrollView/Viewport/Content";
constexpr const char* kBlock = "Jobs/Header/Block";
constexpr const char* kAccept = "Jobs/GetJob/Button";

lh::Button* buttonOf(lh::GameObject* object) {
  return object ? object->getComponent<lh::Button>() : nullptr;
}

}  // namespace

lh::GameObject* JobList::at(const std::string& path) const { return gameObject().find(path); }

void JobList::shownAt(const std::string& path, bool shown) const {
  if (lh::GameObject* object = at(path)) object->setActive(shown);
}

void JobList::textAt(const std::string& path, const std::string& text) const {
  lh::GameObject* object = at(path);
  if (auto* label = object ? object->getComponent<lh::Text>() : nullptr) label->text = text;
}

// The garage hangs under the board's parent, so the search starts one level up. The result is a
// copy, and it is empty if a step of the path is missing.
std::vector<garage::TruckList::Truck> JobList::garageTrailers() const {
  lh::GameObject* menu = gameObject().parent();
  lh::GameObject* garage = menu ? menu->find("Garage/Garage") : nullptr;
  auto* list = garage ? garage->getComponent<garage::TruckList>() : nullptr;
  return list ? list->Trailers : std::vector<garage::TruckList::Truck>{};
}

void JobList::findTractor() {
  if (lh::GameObject* assets = lh::find("Assets")) tractor = assets->find("MenuNavigation/Tractor");
  if (tractor) sc = tractor->getComponent<lh::SplineFollower>();
}

void JobList::awake() {
  findTractor();
  bindControls();
}

void JobList::onEnable() {
  // A countdown cut short by closing the menu starts over, so the block never stays up.
  lh::GameObject* block = at(kBlock);
  if (wfs == 0 || !block || !block->activeSelf()) return;
  wfs = 3;
  textAt(std::string(kBlock) + "/Text", "3");
  // A countdown still pending must end before the new one starts, or both would lower wfs and the
  // block would clear too early.
  stopAllRoutines();
  startRoutine(SetBlock(), "SetBlock");
}

// The board owns the textures in pictures_; the offers hold only handles to them. Without a render
// system there is just the map to clear.
void JobList::onDestroy() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  for (const auto& [model, picture] : pictures_) {
    if (system && !picture.isNull()) system->renderer().destroyTexture(picture);
  }
  pictures_.clear();
}

void JobList::SetList() {
  shownAt("Jobs", true);
  if (lh::GameObject* rows = at(kRows)) {
    if (auto* rect = rows->getComponent<lh::RectTransform>()) rect->anchoredPosition = {0, 0};
  }
  shownAt("Company", false);
  shownAt("Panel", false);
  const std::string current = state::Prefs::CurrentCity();
  // Reopening the page in the same city keeps the offers already drawn. The first call gets past
  // this because canRefresh starts out true.
  if (!canRefresh && city == current) return;
  canRefresh = false;
  destroyRows();
  // RefreshList() draws from this snapshot of the garage, so it has to be renewed before that
  // call.
  trailers = garageTrailers();
  if (current.empty()) {
    shownAt("Jobs/GoToCity", true);
    return;
  }
  shownAt("Jobs/GoToCity", false);
  city = current;
  RefreshList();
}

void JobList::RefreshList() {
  const std::string current = state::Prefs::CurrentCity();
  if (current.empty()) return;
  const int level = state::Prefs::Level();
  jobs.clear();
  lh::GameObject* zone = lh::find("Areas/Cities/" + current);
  auto* table = zone ? zone->getComponent<SetCity>() : nullptr;
  std::vector<SetCity::Job> none;
  // A city without a SetCity component passes an empty table instead of stopping the refresh.
  jobs = drawOffers(table ? table->jobs : none, trailers, level, current);
  // The offers are taken by reference so that the picture lands in the list itself, before the
  // rows are built from it.
  for (Job& offer : jobs) {
    const auto trailer = std::ranges::find(trailers, offer.Name, &garage::TruckList::Truck::Name);
    if (trailer != trailers.end()) offer.TrailerSprite = cardPicture(trailer->Image);
  }
  buildRows();
  // A JobID is a position in the list, so a selection kept from the old list would now name a
  // different offer.
  CancelSelection();
  // The first refresh is free and only raises the counter; the second and later ones put up the
  // block.
  if (refreshedTime == 0) {
    refreshedTime = 1;
  } else {
    // A hidden board starts the countdown when it shows again (onEnable).
    if (isActiveAndEnabled()) startRoutine(SetBlock(), "SetBlock");
    shownAt(kBlock, true);
    ++refreshedTime;
  }
}

lh::Routine JobList::WaitForRealTime(float delay) { co_await lh::waitRealSeconds(delay); }

// Each run covers one second and starts the next. From wfs 3 the block reads 3, 2, 1 and is hidden
// when the count reaches 0; text and counter then return to 3 for the next refresh.
lh::Routine JobList::SetBlock() {
  co_await WaitForRealTime(1);
  --wfs;
  textAt(std::string(kBlock) + "/Text", std::to_string(wfs));
  if (wfs != 0) {
    startRoutine(SetBlock(), "SetBlock");
  } else {
    shownAt(kBlock, false);
    textAt(std::string(kBlock) + "/Text", "3");
    wfs = 3;
  }
}

// The pointer leads into jobs, so it must not be kept across RefreshList(), which replaces the
// contents.
const JobList::Job* JobList::GetJobByID(int ID) const {
  const auto found = std::ranges::find(jobs, ID, &Job::JobID);
  return found == jobs.end() ? nullptr : &*found;
}

void JobList::ShowJob(int JobID) {
  const Job* offer = GetJobByID(JobID);
  if (!offer) return;
  highlightRows(JobID);
  showRoutesBetween(offer->From, offer->To);
  showDestinationPin(offer->To);
  previewRoute(offer->From, offer->To);
  if (lh::Button* accept = buttonOf(at(kAccept))) {
    accept->interactable = true;
    // Without this, one press would run the handlers of all offers selected before. The new
    // handler keeps the JobID rather than the pointer, so the offer is looked up again when
    // pressed.
    accept->onClick.removeAllListeners();
    accept->onClick.addListener(*this, [this, JobID] { GetJob(JobID, false, false); });
  }
}

void JobList::CancelSelection() {
  if (lh::Button* accept = buttonOf(at(kAccept))) {
    accept->interactable = false;
    accept->onClick.removeAllListeners();
  }
  // Empty names and JobID 0 stand for no selection, so the helpers that mark an offer also clear
  // it.
  showRoutesBetween("", "");
  showDestinationPin("");
  highlightRows(0);
  stopRoutine("driveTractorAlongRoute");
  if (tractor) tractor->setActive(false);
}

// While _update is set, the icon creeps along its spline by 0.00001 a frame, and appears once it
// has left tracPos.
void JobList::update() {
  if (!_update || !sc || !tractor) return;
  sc->setRelativePosition(pos);
  pos += isDirectionCorrect ? 0.00001f : -0.00001f;
  newTracPos = tractor->transform().position();
  const glm::vec3 moved = newTracPos - tracPos;
  // Squared lengths are compared, so 1e-10 means a move of 0.00001 units.
  if (glm::dot(moved, moved) >= 1e-10f) {
    tractor->setActive(true);
    _update = false;
  }
}

}  // namespace lh::jobs
