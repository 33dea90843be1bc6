// Rewarded videos in the real drive: every kind of request watched through, closed early and
// failed; the reward goes to the feature that asked and to no other; a clip never takes money
// and never leaves a dialog without something to press.
#include "AdsRig.h"
#include "ads/RewardKinds.h"
#include "jobs/JobFunctions.h"
#include "jobs/JobList.h"
#include "jobs/RescueTruck.h"
#include "menus/OnSettingsEnable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/stations/RepairAndGas.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace adsrig {
namespace {

using lh::LocalAdService;
using lh::state::Prefs;

// One feature that asks for clips: how its offer is opened, the button that asks, the dialog's
// other buttons (a clip never disables them), the one that leaves it, and its reward.
struct Asker {
  const char* kind;
  std::function<void()> open;
  const char* watch;
  const char* notice;
  std::vector<const char*> otherWays;
  const char* leave;
  const char* dialog;  // closed by the reward (none: it stays)
  std::function<bool()> rewarded;
  std::function<float()> pays = [] { return 0.0f; };  // money the reward gives
};

const std::string kBoard = "UI/SettingsPanel/Navigation/";

void clickDashboard(const char* button) {
  auto* dashboard = lh::find("UI/DashBoard")->getComponent<lh::truck::DashboardButtons>();
  ASSERT_TRUE(dashboard);
  dashboard->OnClick(button);
}

// The board's first offer, locked behind a level the player has not reached.
void refuseLockedOffer() {
  lh::menus::openMenu();
  MainScene::frames(1);
  lh::find(kBoard + "Panel/NoJob/Button")->getComponent<lh::Button>()->click();
  MainScene::frames(1);
  auto* board = lh::find(kBoard)->getComponent<lh::jobs::JobList>();
  ASSERT_TRUE(board && !board->jobs.empty());
  board->jobs[0].RequiredLevel = 9;
  board->GetJob(board->jobs[0].JobID, false, false);
}

lh::jobs::JobFunctions& jobDone() {
  return *lh::find("UI/JobDone")->getComponent<lh::jobs::JobFunctions>();
}

// A job delivered by automatic parking: the job-done panel with its doubling offer.
void deliverAJob() {
  Prefs::Job::JobID(7);
  Prefs::Job::From("Berlin");
  Prefs::Job::To("Leipzig");
  Prefs::Job::Km(190);
  Prefs::Job::Reward(3000);
  jobDone().AutoPark(true);
}

// Station rewards leave a note on the dashboard, the roadside ones do not: that tells apart
// who restored the condition or the tank.
bool noteShown(const char* gauge) {
  const lh::GameObject* note = lh::find(std::string("UI/DashBoard/") + gauge + "/Message");
  return note && note->activeSelf();
}

lh::Collider& truckCollider() {
  return *lh::Engine::instance().scene().findWithTag("PlayerTraffic")->getComponent<lh::Collider>();
}

lh::truck::RepairAndGas& firstStation() {
  return *lh::find("Areas/Stations")->children().front()->getComponent<lh::truck::RepairAndGas>();
}

// The truck pulls into the first station, made to sell this service.
void visitStation(const char* type) {
  lh::truck::RepairAndGas& station = firstStation();
  station.Type = type;
  station.onTriggerEnter(truckCollider());
}

lh::GameObject& drivenTruck() {
  return lh::truck::findPlayerVehicle(lh::Engine::instance().scene())->gameObject();
}

// Where the Rescue case leaves the truck: off the road, far from the city's spawn point.
std::optional<glm::vec3> stranded;

glm::vec3 berlinSpawn() {
  return lh::find("Areas/SpawnPoints/Berlin/TruckSpawn")->transform().position();
}

void strandAndCallAssistance() {
  stranded = berlinSpawn() + glm::vec3(120, 0, 80);
  drivenTruck().transform().setPosition(*stranded);
  lh::find("UI/RescueMenu")->getComponent<lh::jobs::RescueTruck>()->ShowUI();
}

// Towed away from where it was stranded.
bool towed() {
  if (!stranded) return false;
  const glm::vec3 apart = drivenTruck().transform().position() - *stranded;
  return glm::length(glm::vec2(apart.x, apart.z)) > 50;
}

// A feature that offers its clip on the shared service dialog "UI/RepairGas".
Asker serviceDialog(const char* kind, std::function<void()> open, std::function<bool()> rewarded) {
  return {kind,
          std::move(open),
          "UI/RepairGas/Bg/Watch",
          "UI/RepairGas/Bg/Watch/Text",
          {"UI/RepairGas/Bg/Pay", "UI/RepairGas/Bg/Close"},
          "UI/RepairGas/Bg/Close",
          "UI/RepairGas",
          std::move(rewarded)};
}

const std::vector<Asker>& askers() {
  static const std::string boardWatch = kBoard + "Jobs/Warn/NotOk/Ad";
  static const std::string boardNotice = boardWatch + "/Text";
  static const std::string boardClose = kBoard + "Jobs/Warn/Close";
  static const std::string boardWarn = kBoard + "Jobs/Warn";
  static const std::vector<Asker> all = {
      serviceDialog(
          "GasService", [] { clickDashboard("FuelRunOut"); },
          [] { return Prefs::Fuel() == 1 && !noteShown("Fuel"); }),
      serviceDialog(
          "RepairService", [] { clickDashboard("Wreck"); },
          [] { return Prefs::TruckDamage() == 1 && !noteShown("TruckDamage"); }),
      serviceDialog(
          "Gas", [] { visitStation("Gas"); },
          [] { return Prefs::Fuel() == 1 && noteShown("Fuel"); }),
      serviceDialog(
          "Repair", [] { visitStation("Repair"); },
          [] { return Prefs::TruckDamage() == 1 && noteShown("TruckDamage"); }),
      {"GetJob",
       refuseLockedOffer,
       boardWatch.c_str(),
       boardNotice.c_str(),
       {boardClose.c_str()},
       boardClose.c_str(),
       boardWarn.c_str(),
       [] {  // the "take" panel is up (the menu may have been closed since)
         const lh::GameObject* take = lh::find(kBoard + "Jobs/JobFromAd");
         return take && take->activeSelf();
       }},
      {"Double",
       deliverAJob,
       "UI/JobDone/Panel/Double",
       "UI/JobDone/Panel/Double/Text",
       {"UI/JobDone/Panel/Continue"},
       "UI/JobDone/Panel/Continue",
       nullptr,
       [] { return jobDone().doubled; },
       [] { return jobDone().totalRew; }},
      {"Rescue",
       strandAndCallAssistance,
       "UI/RescueMenu/Window/Video",
       "UI/RescueMenu/Window/Video/Text",
       {"UI/RescueMenu/Window/Yes", "UI/RescueMenu/Window/Close"},
       "UI/RescueMenu/Window/Close",
       "UI/RescueMenu/Window",
       towed},
  };
  return all;
}

const Asker& askerOf(std::string_view kind) {
  for (const Asker& asker : askers())
    if (asker.kind == kind) return asker;
  throw std::invalid_argument(std::string(kind));
}

enum class Outcome { Earned, ClosedEarly, NotShowable, LoadFailed, LoadFailsAfterAsking };

const char* name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Earned:
      return "earned";
    case Outcome::ClosedEarly:
      return "closed early";
    case Outcome::NotShowable:
      return "not showable";
    case Outcome::LoadFailed:
      return "load failed";
    case Outcome::LoadFailsAfterAsking:
      return "load fails after asking";
  }
  return "?";
}

class RewardedVideo : public MainScene {
 protected:
  // Every feature's state low, the money known, an advert ready, the sponsor question answered.
  void prepare() {
    adService().failure(LocalAdService::Failure::None);
    if (!advertReady()) {
      manager()->RequestRewardedVideo();
      frames(2);
    }
    ASSERT_TRUE(advertReady());
    Prefs::Money(5000);
    Prefs::MoneySpent(0);
    Prefs::Fuel(0.2f);
    Prefs::TruckDamage(0.3f);
    // The gauge too: a delivery saves the drive, which writes the gauge's level back.
    at<lh::UiImage>("UI/DashBoard/Fuel/Radial")->fillAmount = 0.2f;
    if (lh::GameObject* taken = find(kBoard + "Jobs/JobFromAd")) taken->setActive(false);
    if (shown("UI/JobDone")) jobDone().Continue();
    for (const char* gauge : {"Fuel", "TruckDamage"})
      find(std::string("UI/DashBoard/") + gauge + "/Message")->setActive(false);
    firstStation().onTriggerExit(truckCollider());  // the visit ends, the next opens an offer
    if (stranded) drivenTruck().transform().setPosition(berlinSpawn());
    stranded.reset();
    if (shown("UI/RescueMenu/Window")) press("UI/RescueMenu/Window/Close");
    lh::menus::closeMenu();
    frames(1);
  }
  // Which features got their reward, by kind.
  static std::vector<std::string> rewardedKinds() {
    std::vector<std::string> kinds;
    for (const Asker& asker : askers())
      if (asker.rewarded()) kinds.push_back(asker.kind);
    return kinds;
  }
  void expectNoticeOn(const Asker& asker, const std::string& notice) {
    EXPECT_EQ(text(asker.notice), notice);
    const auto* watch = at<lh::Button>(asker.watch);
    ASSERT_TRUE(watch);
    EXPECT_FALSE(watch->interactable) << "a failed clip's button turns inert";
  }
  void play(const Asker& asker, Outcome outcome);
};

void RewardedVideo::play(const Asker& asker, Outcome outcome) {
  ASSERT_TRUE(pressable(asker.watch)) << "the video is offered";
  switch (outcome) {
    case Outcome::Earned:
      press(asker.watch);
      ASSERT_TRUE(shown("SponsorClip/Panel"));
      seconds(2);
      EXPECT_TRUE(rewardedKinds().empty()) << "nothing before the clip ends";
      seconds(3.2);
      EXPECT_EQ(text("SponsorClip/Panel/Caption"), "Reward earned");
      press("SponsorClip/Panel/Close");
      break;
    case Outcome::ClosedEarly:
      press(asker.watch);
      seconds(2.5);
      press("SponsorClip/Panel/Close");
      break;
    case Outcome::NotShowable:
      adService().failure(LocalAdService::Failure::Show);
      press(asker.watch);
      expectNoticeOn(asker, "Ad not loaded");
      break;
    case Outcome::LoadFailed:
      adService().failure(LocalAdService::Failure::Load);
      manager()->RequestRewardedVideo();
      frames(2);
      press(asker.watch);
      expectNoticeOn(asker, "Video Error");
      break;
    case Outcome::LoadFailsAfterAsking:
      press(asker.watch);
      adService().failure(LocalAdService::Failure::Load);
      seconds(1);
      press("SponsorClip/Panel/Close");
      frames(2);  // the next load fails and tells the feature that asked last
      expectNoticeOn(asker, "Video Error");
      break;
  }
  EXPECT_FALSE(shown("SponsorClip/Panel")) << "the clip is gone";
}

TEST_F(RewardedVideo, EachKindEarnedClosedEarlyOrFailed) {
  answerConsent(true);
  for (const Asker& asker : askers()) {
    for (Outcome outcome : {Outcome::Earned, Outcome::ClosedEarly, Outcome::NotShowable,
                            Outcome::LoadFailed, Outcome::LoadFailsAfterAsking}) {
      SCOPED_TRACE(std::string(asker.kind) + ", " + name(outcome));
      prepare();
      asker.open();
      const float money = Prefs::Money();
      play(asker, outcome);
      const bool earned = outcome == Outcome::Earned;
      EXPECT_EQ(Prefs::Money(), money + (earned ? asker.pays() : 0)) << "a clip never takes money";
      EXPECT_EQ(Prefs::MoneySpent(), 0);
      EXPECT_EQ(rewardedKinds(),
                earned ? std::vector<std::string>{asker.kind} : std::vector<std::string>{});
      EXPECT_EQ(manager()->type, asker.kind);
      if (earned) {
        if (asker.dialog) {
          EXPECT_FALSE(shown(asker.dialog)) << "the reward closes the offer";
        }
        frames(2);
        EXPECT_TRUE(advertReady()) << "the next clip is loaded after the close";
        continue;
      }
      for (const char* other : asker.otherWays)
        EXPECT_TRUE(pressable(other)) << other << ": the dialog keeps a way out";
      if (outcome == Outcome::ClosedEarly) {
        EXPECT_TRUE(pressable(asker.watch)) << "closing early is no failure";
        frames(2);
        EXPECT_TRUE(advertReady());
      }
      press(asker.leave);
    }
  }
}

TEST_F(RewardedVideo, TheGameStandsStillAndSilentWhileAClipPlays) {
  answerConsent(true);
  ASSERT_TRUE(advertReady());
  std::vector<lh::AudioSource*> sources =
      lh::Engine::instance().scene().findObjectsOfType<lh::AudioSource>(true);
  ASSERT_GE(sources.size(), 2u);
  sources.front()->mute = true;  // muted before the clip: stays so after it
  sources.back()->mute = false;
  std::vector<bool> before;
  for (const lh::AudioSource* source : sources) before.push_back(source->mute);
  lh::Time::timeScale(0.5f);
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched through" : "closed early");
    ASSERT_TRUE(advertReady());
    manager()->showFor("Nothing");
    frames(2);
    ASSERT_TRUE(shown("SponsorClip/Panel"));
    EXPECT_EQ(lh::Time::timeScale(), 0);
    for (const lh::AudioSource* source : sources) EXPECT_TRUE(source->mute);
    seconds(watched ? 6 : 1);
    if (shown("SponsorClip/Panel")) press("SponsorClip/Panel/Close");
    frames(2);
    EXPECT_EQ(lh::Time::timeScale(), 0.5f);
    for (std::size_t i = 0; i < sources.size(); ++i) EXPECT_EQ(sources[i]->mute, before[i]) << i;
  }
}

TEST_F(RewardedVideo, TheRewardGoesToTheFeatureThatAskedAndNoOther) {
  answerConsent(true);
  const Asker& first = askerOf("GasService");
  const Asker& second = askerOf("GetJob");
  prepare();
  // The first asks before any clip is loaded again: nothing happens for it.
  first.open();
  manager()->RequestRewardedVideo();  // drops the held clip, the new one comes next frame
  press(first.watch);
  EXPECT_FALSE(shown("SponsorClip/Panel"));
  EXPECT_TRUE(pressable(first.watch)) << "asking before the load does nothing";
  press(first.leave);
  frames(2);
  // Then the second asks and watches: only the second is given its reward.
  second.open();
  press(second.watch);
  seconds(5.2);
  press("SponsorClip/Panel/Close");
  EXPECT_EQ(rewardedKinds(), std::vector<std::string>{second.kind});
  lh::menus::closeMenu();
  frames(2);
  // And the first, asking in its turn, gets its own.
  first.open();
  press(first.watch);
  seconds(5.2);
  press("SponsorClip/Panel/Close");
  EXPECT_EQ(rewardedKinds(), (std::vector<std::string>{first.kind, second.kind}));
  EXPECT_EQ(Prefs::TruckDamage(), 0.3f) << "a third feature got nothing";
  EXPECT_EQ(Prefs::Money(), 5000);
}

TEST_F(RewardedVideo, UnknownKindsGetNothingAndTheTableNamesRealObjects) {
  answerConsent(true);
  prepare();
  lh::GameObject* scene = find("UI");
  ASSERT_TRUE(scene);
  for (const Asker& asker : askers()) {
    const lh::ads::RewardKind* kind = lh::ads::findRewardKind(asker.kind);
    ASSERT_TRUE(kind) << asker.kind;
    EXPECT_TRUE(find(kind->noticeText)) << kind->noticeText;
    EXPECT_TRUE(at<lh::Button>(kind->noticeButton)) << kind->noticeButton;
  }
  for (const char* unknown : {"", "Fuel", "gasservice"}) {
    SCOPED_TRACE(unknown);
    EXPECT_FALSE(lh::ads::findRewardKind(unknown));
    manager()->type = unknown;
    manager()->RewardUser();
    manager()->OnAdFailedToLoad();
    EXPECT_TRUE(rewardedKinds().empty());
  }
}

}  // namespace
}  // namespace adsrig
