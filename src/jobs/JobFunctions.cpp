/*
 * Settles a finished delivery and runs its result panel. AutoPark() is the way in: it computes the
 * payout, ends the job, writes money, experience and statistics to Prefs in one transaction, and
 * starts TimeStop(), which slows the game and lets the ring move. Continue() ends that state and
 * hides the panel. Prefs holds the lasting values, while the members carry the figures before and
 * after the payout from raiseExperience() to the ring's animation.
 */
#include "jobs/JobFunctions.h"

#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "jobs/JobFunctionsLinks.h"
#include "jobs/ParkingPanel.h"
#include "jobs/Payout.h"
#include "menus/MenuEnable.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/controls/DashboardInputs.h"

#include <exception>

namespace lh::jobs {

namespace {

using state::KoraTools;
using state::Prefs;

// Behind the panel the game runs at a fiftieth of its speed, physics steps shrunk to match.
constexpr float kSlowScale = 0.02f;
// At scale 0.02 a step of 0.0004 game seconds takes 0.0004 / 0.02 = 0.02 real seconds, so physics
// still steps about 50 times in a real second.
constexpr float kSlowFixedStep = 0.0004f;
constexpr float kSongVolume = 0.5f;

// A missing object, or one without a Text, is skipped, so a layout lacking one line does not stop
// a payout half way.
void setTextAt(lh::GameObject& root, const std::string& path, const std::string& text) {
  lh::GameObject* object = root.find(path);
  if (auto* label = object ? object->getComponent<lh::Text>() : nullptr) label->text = text;
}

lh::Button* doubleButton(lh::GameObject& panel) {
  lh::GameObject* object = panel.find("Panel/Double");
  return object ? object->getComponent<lh::Button>() : nullptr;
}

// The loop does not stop at the first match: of several vehicles without AIController set, the
// last one found is returned, and null if there is none.
lh::GameObject* drivenTruck() {
  lh::VehicleController* found = nullptr;
  for (lh::VehicleController* vehicle :
       lh::Engine::instance().scene().findObjectsOfType<lh::VehicleController>()) {
    if (!vehicle->AIController) found = vehicle;
  }
  return found ? &found->gameObject() : nullptr;
}

// Without a running Init or its sky, the saved time stands in. JobList::takeOffer() stamps the
// job's start from sky ticks or that same saved time, so the two can be subtracted.
std::int64_t skyTicks() {
  drive::Init* init = drive::Init::current();
  return init && init->sky ? init->sky->ticks() : Prefs::Time();
}

}  // namespace

void JobFunctions::awake() {
  bindButtons();
  // Without this start value the first update() would measure its frame from zero and get the
  // whole running time as one step.
  lastRealTime = static_cast<float>(lh::Time::realtimeSinceStartup());
}

void JobFunctions::bindButtons() {
  if (lh::GameObject* object = gameObject().find("Panel/Continue")) {
    if (auto* button = object->getComponent<lh::Button>())
      button->onClick.addListener(*this, [this] { Continue(); });
    // Continue's x has to be read before placeContinue() first sets it to 0, or the place beside
    // the offer would be lost.
    if (auto* rect = object->getComponent<lh::RectTransform>())
      continueX_ = rect->anchoredPosition.x;
  }
  if (lh::Button* button = doubleButton(gameObject()))
    button->onClick.addListener(*this, [this] { Double(); });
}

void JobFunctions::AutoPark(bool isAutoPark) {
  // A job is paid once: a second press in the frame of the payout finds it done.
  if (Prefs::Job::JobID() == 0) return;
  if (lh::GameObject* object = gameObject().find("Panel/Top/Logo/Ring"))
    ring = object->getComponent<lh::UiImage>();
  // The ring starts at the share held before the payout, so this must run before raiseExperience()
  // changes Prefs. With 300 of 1200 it starts at 0.25; the casts keep that fraction.
  if (ring) ring->fillAmount = float(Prefs::Xp()) / float(Prefs::XpToLevelUp());
  // Payout, distance and start time are all taken while the job is still held, because
  // completeJob() below ends it.
  const Payout payout = computePayout(Prefs::Job::Reward(), Prefs::TrailerDamage(), isAutoPark);
  // The random offset is drawn once, so the panel and the DistanceDriven statistic get the same
  // figure.
  const int distance = Prefs::Job::Km() + lh::Random::range(-10, 10);
  const std::int64_t jobStart = Prefs::Job::Time();
  {
    // The job's end is one write: a kill in the middle leaves the job held and unpaid, or done
    // and paid, never paid and still held.
    Prefs::Transaction payoutWrite;
    completeJob();
    // raiseExperience() writes through xpText, and setXpText() does nothing while it is null, so
    // the label is looked up first.
    if (lh::GameObject* object = gameObject().find("Panel/Top/XP"))
      xpText = object->getComponent<lh::Text>();
    if (lh::GameObject* panel = lh::find(kParkingPanel)) panel->setActive(false);
    showPayout(payout, isAutoPark, distance);
    // A job held without its start time (saved before it was kept) shows no time, not the
    // whole age of the calendar.
    setTextAt(gameObject(), "Panel/Top/Time/Text",
              elapsedText(jobStart > 0 ? skyTicks() - jobStart : 0));
    if (lh::GameObject* line = lh::find("UI/DashBoard/BottomBg/CurrentJob")) {
      if (auto* label = line->getComponent<lh::Text>()) label->text.clear();
    }
    // The damage is added like the other parts, so as a deduction it has to come out of
    // computePayout() already negative.
    Prefs::Money(Prefs::Money() + payout.reward + payout.parkBonus + payout.damage);
    totalRew = payout.money;
    raiseExperience(payout.experience);
    countStatistics(payout, distance);
    gameObject().setActive(true);
    if (lh::GameObject* truck = drivenTruck()) {
      if (lh::GameObject* parts = truck->find("Static")) parts->setActive(true);
    }
    // The save is the last step inside the transaction, when money, experience and statistics
    // already have their new values.
    if (drive::Init* init = drive::Init::current()) init->SaveGame();
  }
  showCityJobs();
  // The routine gets a name so that Continue() can stop it while it is still waiting.
  startRoutine(TimeStop(), "TimeStop");
  offerDouble();
  // The payout is finished by now, so a standard exception from the reports is logged and goes no
  // further.
  try {
    SocialKora();
    lh::resources::releaseUnused();
  } catch (const std::exception& e) {
    lh::log::warning(std::string("the delivery's reports failed: ") + e.what());
  }
}

// FinishJob() runs and the destination is read while the job is still held. JobID goes to 0 last,
// and that zero is what makes a second AutoPark() return at once.
void JobFunctions::completeJob() {
  if (drive::Init* init = drive::Init::current()) init->FinishJob();
  if (lh::GameObject* spot =
          lh::find("Areas/DeliverAreas/" + Prefs::Job::To() + "/ParkSpot(Clone)"))
    lh::destroy(*spot);
  Prefs::IsTrailerContacted(false);
  Prefs::Job::JobID(0);
}

// Writes labels only and changes no saved value. After automatic parking both park lines show "-"
// instead of an amount.
void JobFunctions::showPayout(const Payout& payout, bool isAutoPark, int distance) {
  lh::GameObject& panel = gameObject();
  setTextAt(panel, "Panel/Content/Reward", KoraTools::MoneyStr(payout.reward));
  setTextAt(panel, "Panel/Content/Park", isAutoPark ? "-" : KoraTools::MoneyStr(payout.parkBonus));
  setTextAt(panel, "Panel/Content/Damage", KoraTools::MoneyStr(payout.damage));
  setTextAt(panel, "Panel/Content/Total", KoraTools::MoneyStr(payout.money));
  setTextAt(panel, "Panel/Content/RewardXP", KoraTools::NumberStr(payout.rewardXp()) + " XP");
  setTextAt(panel, "Panel/Content/ParkXP",
            isAutoPark ? "-" : KoraTools::NumberStr(payout.parkBonus) + " XP");
  setTextAt(panel, "Panel/Content/DamageXP", KoraTools::NumberStr(payout.damageXp) + " XP");
  setTextAt(panel, "Panel/Content/TotalXP", KoraTools::NumberStr(payout.experience) + " XP");
  setTextAt(panel, "Panel/Top/Dist/Text", std::to_string(distance) + " KM");
}

void JobFunctions::raiseExperience(float experience) {
  lvlBefore = Prefs::Level();
  xpBefore = Prefs::Xp();
  xpToLevelUp = Prefs::XpToLevelUp();
  setTextAt(gameObject(), "Panel/Top/Lvl", "Lvl " + std::to_string(lvlBefore));
  setXpText(float(xpBefore), float(xpToLevelUp));
  const LevelGain gain = gainExperience(lvlBefore, xpBefore, xpToLevelUp, experience);
  // update() fills the ring to its end once for each level counted here, then to xp / xp2lvl. With
  // 2 levels gained it makes two full turns before the last partial one; with 0 it goes straight
  // to the partial fill.
  lvlRaised = gain.levelsGained;
  Prefs::Level(gain.level);
  Prefs::Xp(gain.xp);
  // Both targets are read back after the new level and experience are stored, so the threshold is
  // the one in force after the payout, not the one kept in xpToLevelUp.
  xp = float(Prefs::Xp());
  xp2lvl = float(Prefs::XpToLevelUp());
}

void JobFunctions::countStatistics(const Payout& payout, int distance) {
  Prefs::CompetedJobs(Prefs::CompetedJobs() + 1);
  Prefs::DistanceDriven(Prefs::DistanceDriven() + distance);
  Prefs::MoneyEarnt(Prefs::MoneyEarnt() + payout.money);
  // CancelJob() sets the same value, so the next job starts from 1 whichever way this one ended.
  // It must come after computePayout(), which prices the old damage.
  Prefs::TrailerDamage(1);
}

// The job point of the city the truck stands in opens again for the next job.
void JobFunctions::showCityJobs() {
  const std::string city = Prefs::CurrentCity();
  if (city.empty()) return;
  lh::GameObject* map = lh::find("Map");
  if (lh::GameObject* jobs =
          map ? map->find("Cities/" + city + "/" + city + "Repair/Jobs") : nullptr)
    jobs->setActive(true);
}

void JobFunctions::offerDouble() {
  lh::Button* button = doubleButton(gameObject());
  if (!button) return;
  // Without a video to show the offer would be a button that does nothing.
  const bool offered = JobFunctionsLinks::current().showRewardedVideo.isSet();
  button->gameObject().setActive(offered);
  placeContinue(offered);
  setTextAt(gameObject(), "Panel/Double/Text", "Double reward");
  // DoubleReward() switches the button off and relabels it, so each new payout has to bring both
  // back.
  button->interactable = true;
}

// Alone, Continue stands in the middle of the panel instead of beside an empty half.
void JobFunctions::placeContinue(bool besideOffer) {
  lh::GameObject* object = gameObject().find("Panel/Continue");
  if (auto* rect = object ? object->getComponent<lh::RectTransform>() : nullptr)
    rect->anchoredPosition.x = besideOffer ? continueX_ : 0;
}

lh::Routine JobFunctions::TimeStop() {
  // The wait comes before the slow-down: counted in game time at scale 0.02, the same 0.35 seconds
  // would last 17.5 real ones.
  co_await lh::waitSeconds(0.35);
  // The scene is muted before the music source is added, so the mute does not catch the new
  // source.
  if (lh::Scene* scene = gameObject().scene()) lh::muteAllSources(*scene, true);
  if (auto* own = gameObject().getComponent<lh::AudioSource>()) lh::destroy(*own);
  lh::AudioSource& music = gameObject().addComponent<lh::AudioSource>();
  lh::GameObject* pause = lh::find("UI/Pause");
  if (auto* menu = pause ? pause->getComponent<menus::MenuEnable>() : nullptr)
    music.clip = menu->song;
  music.volume = kSongVolume;
  music.loop = true;
  music.mute = false;
  music.play();
  lh::Time::timeScale(kSlowScale);
  lh::Time::fixedDeltaTime(kSlowFixedStep);
  // Until this is set, update() returns before it touches the ring, so the animation begins
  // together with the slow-down.
  startAnimate = true;
}

void JobFunctions::Continue() {
  if (lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer"))
    lh::destroy(*trailer);
  drive::InitLinks::current().setTrailer(nullptr);
  if (lh::GameObject* dashboard = lh::find("UI/DashBoard")) {
    if (auto* inputs = dashboard->getComponent<truck::DashboardInputs>()) inputs->SetLabels();
  }
  lh::resources::releaseUnused();
  // The music goes before the scene's sounds come back, and time eases in as after the menu.
  if (auto* music = gameObject().getComponent<lh::AudioSource>()) lh::destroy(*music);
  // If the panel closes during the 0.35 second wait, the routine would otherwise still mute the
  // scene and slow the game with no panel in sight.
  stopRoutine("TimeStop");
  startAnimate = false;
  lh::GameObject* pause = lh::find("UI/Pause");
  // The time scale is not set back in this method; the return to normal speed is left to the pause
  // menu's Disabled().
  if (auto* menu = pause ? pause->getComponent<menus::MenuEnable>() : nullptr) menu->Disabled();
  gameObject().setActive(false);
  doubled = false;
}

// Pays nothing itself: the money follows in DoubleReward(). offerDouble() shows the button only
// while this link is set.
void JobFunctions::Double() { JobFunctionsLinks::current().showRewardedVideo("Double"); }

// AutoPark() has already paid totalRew once, so adding it again makes the double. With a total of
// 500 the balance grows by another 500 and the total line reads 1000. The button is then disabled
// so the same payout is not offered again.
void JobFunctions::DoubleReward() {
  Prefs::Money(Prefs::Money() + totalRew);
  doubled = true;
  setTextAt(gameObject(), "Panel/Double/Text", "Doubled");
  if (lh::Button* button = doubleButton(gameObject())) button->interactable = false;
  setTextAt(gameObject(), "Panel/Content/Total", KoraTools::MoneyStr(totalRew * 2));
}

void JobFunctions::SocialKora() {
  // The reports belong to the statistics (SocialKora.h), which the app links in.
  JobFunctionsLinks& links = JobFunctionsLinks::current();
  if (links.socialKora.isSet()) links.socialKora();
}

}  // namespace lh::jobs
