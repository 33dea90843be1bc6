// Accepting an offer (with a confirmation, or refused with the reason and the offer of a video),
// taking one by video, and cancelling the held job for a penalty.
#include "jobs/JobList.h"

#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "jobs/JobListLinks.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleController.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/controls/DashboardInputs.h"

namespace lh::jobs {

namespace {

lh::Button* buttonOf(lh::GameObject* object) {
  return object ? object->getComponent<lh::Button>() : nullptr;
}

const char* const kVideoLine =
    " \r\n\r\n <color=green>You can watch an ad to unlock trailer once for free</color>";

// Why the offer is refused; the line about the video only while a video can be asked for.
std::string refusal(const JobList::Job& offer, bool levelTooLow, bool trailerMissing) {
  const std::string level = std::to_string(offer.RequiredLevel);
  std::string text;
  // GetJob() comes here only with at least one of the two flags set, so the last branch means that
  // the trailer alone is missing.
  if (levelTooLow && trailerMissing) {
    text = "You need to be Level " + level + " and a trailer suitable for this job";
  } else if (levelTooLow) {
    text = "You need to be Level " + level + " to get this job";
  } else {
    text = "You don't own a trailer suitable for this job, you can buy this trailer from garage";
  }
  return text + (JobListLinks::current().showRewardedVideo.isSet() ? kVideoLine : "");
}

void setShownAtRoot(const std::string& path, bool shown) {
  if (lh::GameObject* object = lh::find(path)) object->setActive(shown);
}

}  // namespace

void JobList::bindControls() {
  // Old listeners are cleared first, so binding twice would not run a handler twice, and a missing
  // button is skipped. The accept button and "Jobs/Warn/Sure/Yes" are not bound here because their
  // handlers depend on the offer; ShowJob() and askToConfirm() set them.
  const auto bind = [this](const std::string& path, auto handler) {
    if (lh::Button* button = buttonOf(at(path))) {
      button->onClick.removeAllListeners();
      button->onClick.addListener(*this, handler);
    }
  };
  bind("Panel/NoJob/Button", [this] { SetList(); });
  bind("Jobs/Back", [this] { showCurrentJobPage(); });
  bind("Jobs/Warn/Close", [this] { shownAt("Jobs/Warn", false); });
  bind("Jobs/Warn/Sure/No", [this] { shownAt("Jobs/Warn", false); });
  bind("Jobs/Warn/NotOk/Ad", [this] { WatchAd(); });
  bind("Jobs/JobFromAd/Take", [this] { GetJobFromAd(true); });
  bind("Panel/CurrentJob/Cancel", [this] { shownAt("Panel/CurrentJob/Warn", true); });
  bind("Panel/CurrentJob/Warn/Sure/No", [this] { shownAt("Panel/CurrentJob/Warn", false); });
  bind("Panel/CurrentJob/Warn/Sure/Yes", [this] {
    shownAt("Panel/CurrentJob/Warn", false);
    CancelJob();
  });
}

// The accept button calls this with `sure` false, which leads to the question; its Yes calls again
// with `sure` true, so level and trailer are checked a second time at that moment. GetJobFromAd()
// sets both flags and skips the question and those two checks, but not the rule of one held job.
void JobList::GetJob(int JobID, bool sure, bool isRewarded) {
  const Job* offer = GetJobByID(JobID);
  if (!offer) return;
  // Stored before the checks, so that a refused offer can still be taken up by GetJobFromAd()
  // after the video.
  lastJobID = JobID;
  // One job at a time: a second acceptance would leave two trailers and lose the first job.
  if (state::Prefs::Job::JobID() != 0) {
    lh::log::warning("JobList: a job is already held; offer " + std::to_string(JobID) +
                     " is not taken");
    return;
  }
  const bool levelTooLow = state::Prefs::Level() < offer->RequiredLevel;
  const bool trailerMissing = !state::Prefs::GetTruckBought(offer->Name);
  if (!(levelTooLow || trailerMissing) || isRewarded) {
    if (!sure) {
      askToConfirm(JobID);
    } else {
      takeOffer(*offer);
    }
    return;
  }
  textAt("Jobs/Warn/NotOk/Text", refusal(*offer, levelTooLow, trailerMissing));
  textAt("Jobs/Warn/NotOk/Ad/Text", "Watch An Ad");
  if (lh::Button* video = buttonOf(at("Jobs/Warn/NotOk/Ad"))) video->interactable = true;
  // The button follows the same condition as the video line in refusal(), so text and button
  // appear or stay away together.
  shownAt("Jobs/Warn/NotOk/Ad", JobListLinks::current().showRewardedVideo.isSet());
  shownAt("Jobs/Warn", true);
  shownAt("Jobs/Warn/NotOk", true);
  shownAt("Jobs/Warn/Sure", false);
}

// The question and the refusal share the "Jobs/Warn" window, so showing one has to hide the other.
void JobList::askToConfirm(int JobID) {
  shownAt("Jobs/Warn", true);
  shownAt("Jobs/Warn/Sure", true);
  shownAt("Jobs/Warn/NotOk", false);
  if (lh::Button* yes = buttonOf(at("Jobs/Warn/Sure/Yes"))) {
    // The Yes button serves whichever offer was asked about last; a handler left from an earlier
    // question would take that offer instead.
    yes->onClick.removeAllListeners();
    yes->onClick.addListener(*this, [this, JobID] { GetJob(JobID, true, false); });
  }
}

void JobList::takeOffer(const Job& offer) {
  const Job taken = offer;  // the rows and offers stay, but keep our own copy
  {
    // The held job is one record: a kill half way must not leave a job without its trailer.
    state::Prefs::Transaction job;
    state::Prefs::Job::JobID(taken.JobID);
    state::Prefs::Job::Name(taken.Name);
    state::Prefs::Job::From(taken.From);
    state::Prefs::Job::To(taken.To);
    state::Prefs::Job::Km(taken.Km);
    state::Prefs::Job::Reward(taken.Reward);
    const lh::GameObject* dome = lh::find("Assets/Sky Dome");
    const auto* sky = dome ? dome->getComponent<lh::SkyCycle>() : nullptr;
    // This is the start that JobFunctions::AutoPark() subtracts to show the delivery time. Without
    // a sky the saved time is used.
    state::Prefs::Job::Time(sky ? sky->ticks() : state::Prefs::Time());
    state::Prefs::IsTrailerContacted(false);
  }
  shownAt("Jobs/Warn", false);
  shownAt("Jobs", false);
  shownAt("Panel", true);
  // The trailer and the navigation come after the transaction, when the whole job is already
  // stored in Prefs.
  if (drive::Init* init = drive::Init::current()) {
    init->SpawnTrailer();
    init->SetNavigation(true, false);
  }
  SetCurrentJobMenu();
  // The city's job point stays hidden while a job is held; CancelJob() shows it again, and so does
  // the payout in JobFunctions::showCityJobs().
  setJobPointShown(false);
}

// The answer comes back through GetJobFromAd(): false shows the page with the Take button, and
// that button calls it with true.
void JobList::WatchAd() { JobListLinks::current().showRewardedVideo("GetJob"); }

void JobList::GetJobFromAd(bool getJobNow) {
  if (!getJobNow) {
    shownAt("Jobs/Warn", false);
    shownAt("Jobs/JobFromAd", true);
    return;
  }
  shownAt("Jobs/JobFromAd", false);
  GetJob(lastJobID, true, true);
}

void JobList::CancelJob() {
  drive::Init* init = drive::Init::current();
  auto* vehicle = lh::Engine::instance().scene().findObjectOfType<lh::VehicleController>();
  if (lh::GameObject* parts = vehicle ? vehicle->gameObject().find("Static") : nullptr)
    parts->setActive(true);
  // Reward and destination are copied before the job is cleared: the penalty needs the one, and
  // the search for the parking spot further down needs the other.
  const float reward = state::Prefs::Job::Reward();
  const std::string to = state::Prefs::Job::To();
  {
    state::Prefs::Transaction cancel;
    state::Prefs::Job::JobID(0);
    // Dividing by -5 makes the penalty a negative fifth: a reward of 1000 adds -200 to the money.
    state::Prefs::Money(state::Prefs::Money() + reward / -5.0f);
    state::Prefs::IsTrailerContacted(false);
    state::Prefs::TrailerDamage(1);
  }
  if (lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer"))
    lh::destroy(*trailer);
  // Written after the transaction, so the balance shown already includes the penalty.
  textAt("Panel/Profile/Panel/Balance", state::KoraTools::MoneyStr(state::Prefs::Money()));
  lh::GameObject* dashboard = lh::find("UI/DashBoard");
  if (auto* inputs = dashboard ? dashboard->getComponent<truck::DashboardInputs>() : nullptr)
    inputs->SetLabels();
  setShownAtRoot("Truck/Arrow", false);
  drive::InitLinks::current().setTrailer(nullptr);
  // JobID is 0 by now, so the page is rebuilt for the state without a job.
  SetCurrentJobMenu();
  if (lh::GameObject* spot = lh::find("Areas/DeliverAreas/" + to + "/ParkSpot(Clone)"))
    lh::destroy(*spot);
  // Here the job is already cleared when FinishJob() runs, whereas JobFunctions::completeJob()
  // calls it while the job is still held.
  if (init) init->FinishJob();
  setJobPointShown(true);
  lh::resources::releaseUnused();
}

void JobList::setJobPointShown(bool shown) {
  const std::string current = state::Prefs::CurrentCity();
  if (current.empty()) return;
  lh::GameObject* map = lh::find("Map");
  // The city's name occurs twice in the path: for a city "X" the point is "Cities/X/XRepair/Jobs"
  // under "Map". The search starts from the map object, and a missing map or point is skipped.
  lh::GameObject* point =
      map ? map->find("Cities/" + current + "/" + current + "Repair/Jobs") : nullptr;
  if (point) point->setActive(shown);
}

}  // namespace lh::jobs
