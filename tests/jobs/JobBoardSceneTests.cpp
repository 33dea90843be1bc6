// The job board on the game's real scene "Main": the real world, the real city tables, the
// garage's real trailer list and the board's real pages, headless.
#include "drive/Init.h"
#include "jobs/JobList.h"
#include "jobs/JobListLinks.h"
#include "jobs/JobPointGuide.h"
#include "jobs/OpenJobList.h"
#include "menus/OnSettingsEnable.h"
#include "menus/OrbitMap.h"
#include "platform/content/Resources.h"
#include "platform/core/Behaviours.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/splines/SplineComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lh::jobs {

namespace {

using state::Prefs;

// Ends with a slash so that child paths can be appended directly. Used on its own, it names the
// object that carries the JobList.
const std::string kBoard = "UI/SettingsPanel/Navigation/";
const std::string kRows = kBoard + "Jobs/ScrollView/Viewport/Content";

// Starts each test in Berlin with one owned trailer and no job, then works the board mostly
// through the clicks a player would make. The helpers build on one another: openList draws the
// offers, openOffer picks one from them, and acceptOffer takes it, so they have to be called in
// that order.
class JobBoardScene : public lh::test::MainSceneTest {
 protected:
  // The city and the owned trailer are written before load, so the scene starts up with them. The
  // seed is set after load, so the offers do not depend on how many random numbers loading used
  // up.
  void SetUp() override {
    MainSceneTest::SetUp();
    JobListLinks::reset();
    Prefs::SetTruckBought("CurtainSide");
    Prefs::CurrentCity("Berlin");
    load();
    lh::Random::seed(7);
  }
  // A hook set by a test may capture that test's local variables, so it must be dropped before the
  // next scene runs.
  void TearDown() override {
    JobListLinks::reset();
    MainSceneTest::TearDown();
  }
  // Opens the menu on the board's list, as the job point's offer does.
  void openList() {
    // Needs the page for no held job, because that page carries the button clicked here. The
    // frames let each page change take effect before the next step.
    lh::menus::openMenu();
    frames(1);
    click(kBoard + "Panel/NoJob/Button");
    frames(1);
  }
  JobList& board() { return *at<JobList>(kBoard); }
  // Accepts an offer the player may take, through its row, the accept button and the question.
  void acceptOffer(int id) {
    // The offer must be drawn and open to the player, or the question never appears. The ASSERT
    // then leaves this helper but not the calling test, which runs on, so callers check the saved
    // job themselves.
    click(kRows + "/Job" + std::to_string(id));
    click(kBoard + "Jobs/GetJob/Button");
    ASSERT_TRUE(shown(kBoard + "Jobs/Warn/Sure"));
    click(kBoard + "Jobs/Warn/Sure/Yes");
    frames(2);
  }
  // The first offer the player may take as things stand, or 0.
  int openOffer() {
    // Reads the offers already drawn, so the list has to be opened first. Ids start at 1, which
    // leaves 0 free to mean none, as it does in the saved job.
    for (const JobList::Job& offer : board().jobs) {
      if (Prefs::Level() >= offer.RequiredLevel && Prefs::GetTruckBought(offer.Name))
        return offer.JobID;
    }
    return 0;
  }
  // A real trailer of the garage the player does not own.
  std::string unownedTrailer() {
    // An empty name means that every trailer is owned.
    for (const auto& trailer : board().trailers) {
      if (!Prefs::GetTruckBought(trailer.Name)) return trailer.Name;
    }
    return "";
  }
};

// Guards the paths that code and scene share as plain strings: renaming an object in the scene
// breaks no build, but fails here by name. EXPECT in the loops lets one run report all the broken
// paths.
TEST_F(JobBoardScene, EveryObjectTheBoardUsesIsThere) {
  ASSERT_NE(at<JobList>(kBoard), nullptr);
  ASSERT_TRUE(board().sampleJob);
  for (const char* path : {"Jobs/Header/Block/Text",
                           "Jobs/ScrollView/Viewport/Content",
                           "Jobs/GetJob/Button",
                           "Jobs/GoToCity",
                           "Jobs/Warn/Sure/Yes",
                           "Jobs/Warn/Sure/No",
                           "Jobs/Warn/NotOk/Text",
                           "Jobs/Warn/NotOk/Ad/Text",
                           "Jobs/Warn/Close",
                           "Jobs/JobFromAd/Take",
                           "Jobs/Back",
                           "Panel/NoJob/Button",
                           "Panel/CurrentJob/Perc/Fill Area/Fill/Km",
                           "Panel/CurrentJob/Trailer",
                           "Panel/CurrentJob/Path",
                           "Panel/CurrentJob/Reward/Value",
                           "Panel/CurrentJob/Km/Value",
                           "Panel/CurrentJob/CargoDamage/Value",
                           "Panel/CurrentJob/KMP/Value",
                           "Panel/CurrentJob/Warn/Sure/Text",
                           "Panel/CurrentJob/Warn/Sure/Yes",
                           "Panel/CurrentJob/Cancel",
                           "Panel/Profile/Panel/Balance",
                           "Company",
                           "Nav/RawImage"})
    EXPECT_NE(find(kBoard + path), nullptr) << path;
  // These paths are relative to the sample row that serves as the template for the offers.
  for (const char* path : {"Header/Text", "Reward/Value", "Distance/Value", "Load/Value", "Rating",
                           "Lvl/Text", "IsOk/Ok", "IsOk/NotOk", "Trailer"})
    EXPECT_NE(board().sampleJob->find(path), nullptr) << path;
  EXPECT_NE(board().sampleJob->getComponent<lh::Button>(), nullptr);
  EXPECT_NE(at<lh::Text>("UI/DashBoard/BottomBg/CurrentJob"), nullptr);
}

TEST_F(JobBoardScene, TheListShowsOneRowPerDestinationOfTheCity) {
  openList();
  EXPECT_TRUE(shown(kBoard + "Jobs"));
  EXPECT_FALSE(shown(kBoard + "Panel"));
  EXPECT_FALSE(shown(kBoard + "Jobs/GoToCity"));
  const lh::GameObject* rows = find(kRows);
  ASSERT_EQ(rows->childCount(), 8u);
  // The content's height is what the scroll view can travel over: eight rows at 170 each make
  // 1360.
  EXPECT_EQ(rows->getComponent<lh::RectTransform>()->sizeDelta, glm::vec2(1, 8 * 170));
  for (std::size_t k = 0; k < 8; ++k) {
    const JobList::Job& offer = board().jobs[k];
    const std::string row = kRows + "/Job" + std::to_string(offer.JobID);
    ASSERT_NE(find(row), nullptr) << row;
    // Rows are placed downwards from the top, 168 apart: the first at -175, the last at -175 - 7 *
    // 168 = -1351, still within the content's height.
    EXPECT_EQ(at<lh::RectTransform>(row)->anchoredPosition, glm::vec2(25, -175 - 168.0f * k));
    EXPECT_EQ(text(row + "/Header/Text"), "To " + offer.To);
    EXPECT_EQ(text(row + "/Reward/Value"), state::KoraTools::MoneyStr(offer.Reward));
    EXPECT_EQ(text(row + "/Distance/Value"), std::to_string(offer.Km) + " KM");
    EXPECT_EQ(text(row + "/Rating"),
              state::KoraTools::MoneyStr(offer.Reward / offer.Km, true) + " / KM");
    // The player is at level 1 here, so an offer is open when it asks for no more than that and
    // its trailer is owned. The level badge depends on the level alone, so an offer can be refused
    // without showing one.
    const bool open = offer.RequiredLevel <= 1 && Prefs::GetTruckBought(offer.Name);
    EXPECT_EQ(shown(row + "/IsOk/Ok"), open) << offer.Name;
    EXPECT_EQ(shown(row + "/IsOk/NotOk"), !open) << offer.Name;
    EXPECT_EQ(shown(row + "/Lvl"), offer.RequiredLevel > 1) << offer.Name;
    EXPECT_EQ(offer.From, "Berlin");
  }
  // Nothing is selected yet, so there is nothing to accept.
  EXPECT_FALSE(at<lh::Button>(kBoard + "Jobs/GetJob/Button")->interactable);
}

TEST_F(JobBoardScene, OpeningTheListAgainInTheSameCityKeepsItsOffersAndAnotherCityRedraws) {
  openList();
  // A copy, not a reference: the board may refill its own vector when the list opens again.
  const std::vector<JobList::Job> first = board().jobs;
  // The row's address is kept to tell the same row from a rebuilt one that merely shows the same
  // text.
  const lh::GameObject* row = find(kRows + "/Job1");
  click(kBoard + "Jobs/Back");
  click(kBoard + "Panel/NoJob/Button");
  frames(1);
  EXPECT_EQ(find(kRows + "/Job1"), row);
  ASSERT_EQ(board().jobs.size(), first.size());
  EXPECT_EQ(board().jobs[0].Reward, first[0].Reward);

  // The city changes while the old list is still up; the redraw is expected on the next opening.
  Prefs::CurrentCity("Munich");
  click(kBoard + "Jobs/Back");
  click(kBoard + "Panel/NoJob/Button");
  frames(1);
  ASSERT_EQ(find(kRows)->childCount(), 8u);
  EXPECT_EQ(board().jobs[0].From, "Munich");
  for (const JobList::Job& offer : board().jobs) EXPECT_NE(offer.To, "Munich");
}

// An empty city name means the truck is in none. The list page still opens, but with the hint in
// place of rows.
TEST_F(JobBoardScene, OutsideEveryCityTheListSaysToDriveIntoOne) {
  Prefs::CurrentCity("");
  openList();
  EXPECT_TRUE(shown(kBoard + "Jobs/GoToCity"));
  EXPECT_EQ(find(kRows)->childCount(), 0u);
  EXPECT_TRUE(board().jobs.empty());
}

TEST_F(JobBoardScene, ARefreshAfterTheFirstIsBlockedThreeRealSecondsWhileTheGameIsPaused) {
  openList();
  EXPECT_FALSE(shown(kBoard + "Jobs/Header/Block")) << "the first refresh is not blocked";
  // A new city forces a second refresh, since reopening in the same city would keep the offers and
  // start no block.
  Prefs::CurrentCity("Vienna");
  click(kBoard + "Jobs/Back");
  click(kBoard + "Panel/NoJob/Button");
  frames(1);
  // The open menu stops game time, so a countdown on scaled time would never move. It has to run
  // on real time.
  ASSERT_EQ(lh::Time::timeScale(), 0.0f);
  ASSERT_TRUE(shown(kBoard + "Jobs/Header/Block"));
  EXPECT_EQ(text(kBoard + "Jobs/Header/Block/Text"), "3");
  // With the frame after the click, the checks fall at 63, 123 and 183 frames. At 60 a second that
  // is just past one, two and three seconds, which keeps each check clear of the moment the number
  // changes.
  frames(62);  // just over a second of real time
  EXPECT_EQ(text(kBoard + "Jobs/Header/Block/Text"), "2");
  frames(60);
  EXPECT_EQ(text(kBoard + "Jobs/Header/Block/Text"), "1");
  frames(60);
  EXPECT_FALSE(shown(kBoard + "Jobs/Header/Block"));
  // The label and the counter are both back at 3 once the block is gone, ready for the next
  // refresh.
  EXPECT_EQ(text(kBoard + "Jobs/Header/Block/Text"), "3");
  EXPECT_EQ(board().wfs, 3);
}

TEST_F(JobBoardScene, ACountdownCutShortByClosingTheMenuStartsOverOnOpening) {
  openList();
  Prefs::CurrentCity("Prague");
  click(kBoard + "Jobs/Back");
  click(kBoard + "Panel/NoJob/Button");
  // Past the first second but well short of the third, so the menu closes in the middle of the
  // countdown.
  frames(70);
  ASSERT_EQ(text(kBoard + "Jobs/Header/Block/Text"), "2");
  lh::menus::closeMenu();
  // Five seconds, longer than the whole block. The countdown neither runs on behind the closed
  // menu nor stays stuck at 2; it begins again from 3.
  frames(300);
  lh::menus::openMenu();
  frames(1);
  EXPECT_TRUE(find(kBoard + "Jobs/Header/Block")->activeSelf());
  EXPECT_EQ(text(kBoard + "Jobs/Header/Block/Text"), "3");
  // Three seconds are 180 frames; the other ten are slack.
  frames(190);
  EXPECT_FALSE(find(kBoard + "Jobs/Header/Block")->activeSelf());
}

TEST_F(JobBoardScene, TheJobPointsOfferOpensTheListWithTheFirstOfferSelectedAndNoBlock) {
  openList();  // a first refresh, so the next one would be blocked
  lh::menus::closeMenu();
  frames(1);
  Prefs::CurrentCity("Leipzig");
  lh::GameObject* traffic = lh::Engine::instance().scene().findWithTag("PlayerTraffic");
  auto* point = at<OpenJobList>("Map/Cities/Leipzig/LeipzigRepair/Jobs");
  ASSERT_TRUE(traffic && point);
  // The trigger is called directly with the player's collider, which saves driving the truck to
  // the yard.
  point->onTriggerEnter(*traffic->getComponent<lh::Collider>());
  click("UI/ShowJobList/Bg/Yes");
  frames(1);
  EXPECT_TRUE(shown(kBoard + "Jobs"));
  // The city has changed and this is the second refresh, so opening by hand would be blocked.
  // Coming through the job point is the exception.
  EXPECT_FALSE(shown(kBoard + "Jobs/Header/Block"));
  EXPECT_EQ(board().jobs.at(0).From, "Leipzig");
  // A row is highlighted by enabling its own image, so the selection can be read from that flag.
  EXPECT_TRUE(at<lh::UiImage>(kRows + "/Job1")->enabled()) << "row 1 highlighted";
  EXPECT_FALSE(at<lh::UiImage>(kRows + "/Job2")->enabled());
  EXPECT_TRUE(at<lh::Button>(kBoard + "Jobs/GetJob/Button")->interactable);
}

TEST_F(JobBoardScene, SelectingAnOfferShowsItsRouteAndDestinationOnTheMap) {
  openList();
  // Index 2 is the row named Job3, as ids count from 1. The copy keeps the destination for the
  // checks after the selection is cancelled.
  const JobList::Job offer = board().jobs.at(2);
  click(kRows + "/Job3");
  frames(1);
  int routes = 0;
  for (const auto& route : find("Assets/MenuNavigation/Navs")->children()) {
    // Looks for both city names anywhere in the route's name, so a route serves the trip whichever
    // city is named first.
    const bool match = route->name().find(offer.To) != std::string::npos &&
                       route->name().find("Berlin") != std::string::npos;
    EXPECT_EQ(route->activeSelf(), match) << route->name();
    routes += match;
  }
  // The loop alone would pass if no route matched, with all of them hidden. The count makes sure
  // there is exactly one.
  EXPECT_EQ(routes, 1);
  const std::string pins = "Assets/MenuNavigation/Canvas/Pins/";
  EXPECT_TRUE(find(pins + offer.To + "/To")->activeSelf());
  EXPECT_FALSE(find(pins + offer.To + "/Image")->activeSelf());
  EXPECT_FALSE(find(pins + "Berlin/To")->activeSelf());
  EXPECT_TRUE(find("Assets/MenuNavigation/Tractor")->activeSelf()) << "the icon drives the route";
  const auto* orbit = at<menus::OrbitMap>(kBoard + "Nav/RawImage");
  const glm::vec3 a = find(pins + "Berlin")->transform().position();
  const glm::vec3 b = find(pins + offer.To)->transform().position();
  // The map centres on the midpoint of the two pins, shifted by 17000 and held within its limits,
  // the lower one widened by 700. Pins at x 18000 and 20000 would give 19000 - 17000 = 2000 before
  // the clamp.
  EXPECT_NEAR(orbit->m_orbitX, std::clamp((a.x + b.x) / 2 - 17000, orbit->MinX - 700, orbit->MaxX),
              1.0f);

  // Cancelling has to undo each part of the selection: the routes, the destination pin and the
  // accept button.
  board().CancelSelection();
  for (const auto& route : find("Assets/MenuNavigation/Navs")->children())
    EXPECT_FALSE(route->activeSelf()) << route->name();
  EXPECT_FALSE(find(pins + offer.To + "/To")->activeSelf());
  EXPECT_FALSE(at<lh::Button>(kBoard + "Jobs/GetJob/Button")->interactable);
}

TEST_F(JobBoardScene, AcceptingWritesTheJobSpawnsItsTrailerAndRouteAndShowsTheCurrentJob) {
  // Cleared first, so that a time other than 0 afterwards can only come from accepting the job.
  Prefs::Job::Time(0);
  openList();
  const int id = openOffer();
  ASSERT_NE(id, 0) << "a level 1 offer with the owned trailer";
  // Copied before accepting, so the expected values do not depend on what the board does with its
  // list afterwards.
  const JobList::Job offer = *board().GetJobByID(id);
  acceptOffer(id);
  EXPECT_EQ(Prefs::Job::JobID(), id);
  EXPECT_EQ(Prefs::Job::Name(), offer.Name);
  EXPECT_EQ(Prefs::Job::From(), "Berlin");
  EXPECT_EQ(Prefs::Job::To(), offer.To);
  EXPECT_EQ(Prefs::Job::Km(), offer.Km);
  EXPECT_FLOAT_EQ(Prefs::Job::Reward(), offer.Reward);
  EXPECT_NE(Prefs::Job::Time(), 0);
  EXPECT_FALSE(Prefs::IsTrailerContacted());

  lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer");
  ASSERT_NE(trailer, nullptr);
  const glm::vec3 spawn = find("Areas/SpawnPoints/Berlin/TrailerSpawn")->transform().position();
  // Half a metre of tolerance, because the trailer has already spent frames in the physics world.
  EXPECT_LT(glm::distance(trailer->transform().position(), spawn), 0.5f);
  lh::GameObject* route = find("NavigationPath");
  ASSERT_NE(route, nullptr);
  EXPECT_GT(route->childCount(), 2u);
  EXPECT_NE(find("Areas/DeliverAreas/" + offer.To + "/ParkSpot(Clone)"), nullptr);
  // The city's job point goes away while a job is held; cancelling brings it back.
  EXPECT_FALSE(find("Map/Cities/Berlin/BerlinRepair/Jobs")->activeSelf());

  EXPECT_FALSE(shown(kBoard + "Jobs"));
  EXPECT_TRUE(shown(kBoard + "Panel/CurrentJob"));
  EXPECT_FALSE(shown(kBoard + "Panel/NoJob"));
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/Path"), "Berlin to " + offer.To);
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/Reward/Value"),
            state::KoraTools::MoneyStr(offer.Reward));
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/Km/Value"), std::to_string(offer.Km) + " KM");
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/CargoDamage/Value"), "% 0");
  // The rate is cut to whole dollars, not rounded: 3000 for 190 km is 15.78 and shows as 15.
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/KMP/Value"),
            "$ " + std::to_string(int(offer.Reward / offer.Km)));
  EXPECT_FALSE(shown(kBoard + "Panel/CurrentJob/Perc/Fill Area/Fill/Km")) << "progress below 15";
  EXPECT_EQ(text("UI/DashBoard/BottomBg/CurrentJob"),
            "To: " + offer.To + ", " + state::KoraTools::MoneyStr(offer.Reward));
}

TEST_F(JobBoardScene, TheCurrentJobPageShowsTheRoutesProgress) {
  openList();
  acceptOffer(openOffer());
  drive::Init* init = drive::Init::current();
  ASSERT_NE(init, nullptr);
  // The progress is set by hand and the page redrawn with no frame in between, so the checks see
  // exactly 40 percent.
  init->progress._navYuzde = 40;
  board().SetCurrentJobMenu();
  const int km = Prefs::Job::Km();
  EXPECT_FLOAT_EQ(at<lh::Slider>(kBoard + "Panel/CurrentJob/Perc")->value, 40);
  EXPECT_TRUE(shown(kBoard + "Panel/CurrentJob/Perc/Fill Area/Fill/Km"));
  // Shows the distance left, rounded down: at 40 percent of 191 km, 191 - 76.4 = 114.6 shows as
  // 114. The label is visible now because 40 is above the 15 below which it hides.
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/Perc/Fill Area/Fill/Km"),
            std::to_string(int(std::floor(km - km / 100.0f * 40))) + " KM");
  // The map icon's place on the route runs from 0 to 1. On a route laid out from the destination's
  // end, 40 percent driven is 0.6 along it.
  EXPECT_NEAR(board().pos, board().isDirectionCorrect ? 0.4f : 0.6f, 1e-5f);
  frames(1);
  EXPECT_TRUE(find("Assets/MenuNavigation/Tractor")->activeSelf());
}

// One player state, as level and trailer ownership, with the exact message it must produce.
struct Refusal {
  int level;
  bool bought;
  std::string text;
};

TEST_F(JobBoardScene, AnOfferThePlayerMayNotTakeIsRefusedWithItsReason) {
  // The level is too low, the trailer is not owned, or both; each combination has its own wording.
  const Refusal cases[] = {
      {1, false, "You need to be Level 9 and a trailer suitable for this job"},
      {1, true, "You need to be Level 9 to get this job"},
      {9, false,
       "You don't own a trailer suitable for this job, you can buy this trailer from garage"},
  };
  openList();
  // A reference on purpose: the edits below change the board's own offer, which GetJob then looks
  // up by id.
  JobList::Job& offer = board().jobs.at(0);
  offer.RequiredLevel = 9;  // as a trailer of level 9 would have it
  const std::string unowned = unownedTrailer();
  ASSERT_FALSE(unowned.empty());
  for (const Refusal& c : cases) {
    Prefs::Level(c.level);
    // Ownership is varied by changing the trailer the offer asks for, so nothing has to be bought
    // or taken away between cases.
    offer.Name = c.bought ? "CurtainSide" : unowned;
    board().GetJob(offer.JobID, false, false);
    EXPECT_EQ(text(kBoard + "Jobs/Warn/NotOk/Text"), c.text) << c.text;
    EXPECT_TRUE(shown(kBoard + "Jobs/Warn/NotOk"));
    EXPECT_FALSE(shown(kBoard + "Jobs/Warn/Sure"));
    EXPECT_FALSE(shown(kBoard + "Jobs/Warn/NotOk/Ad")) << "no video while none can be shown";
    board().GetJob(offer.JobID, true, false);  // a confirmation cannot bypass the rules
    EXPECT_EQ(Prefs::Job::JobID(), 0);
  }
}

TEST_F(JobBoardScene, AVideoUnlocksARefusedOfferOnceWithoutItsChecks) {
  std::vector<std::string> asked;
  // Setting this hook is what makes the video choice appear; in the refusal test above, without
  // it, the choice stays hidden.
  JobListLinks::current().showRewardedVideo = [&](const std::string& kind) {
    asked.push_back(kind);
  };
  openList();
  JobList::Job& offer = board().jobs.at(0);
  // Refused on both counts, trailer and level, so the video has to lift both at once.
  offer.Name = unownedTrailer();
  offer.RequiredLevel = 5;
  board().GetJob(offer.JobID, false, false);
  EXPECT_TRUE(shown(kBoard + "Jobs/Warn/NotOk/Ad"));
  EXPECT_NE(text(kBoard + "Jobs/Warn/NotOk/Text").find("watch an ad"), std::string::npos);
  EXPECT_EQ(text(kBoard + "Jobs/Warn/NotOk/Ad/Text"), "Watch An Ad");
  click(kBoard + "Jobs/Warn/NotOk/Ad");
  EXPECT_EQ(asked, std::vector<std::string>{"GetJob"});

  // Stands in for the end of the video: the hook above just records the request, so the reward is
  // given by hand.
  board().GetJobFromAd(false);  // the video's reward
  EXPECT_FALSE(shown(kBoard + "Jobs/Warn"));
  EXPECT_TRUE(shown(kBoard + "Jobs/JobFromAd"));
  click(kBoard + "Jobs/JobFromAd/Take");
  frames(2);
  EXPECT_EQ(Prefs::Job::JobID(), offer.JobID);
  // The video lets this one job through; ownership and level stay as they were, so the next such
  // offer is refused again.
  EXPECT_FALSE(Prefs::GetTruckBought(offer.Name)) << "nothing is bought or unlocked beyond it";
  EXPECT_EQ(Prefs::Level(), 1);
  EXPECT_NE(lh::Engine::instance().scene().findWithTag("Trailer"), nullptr);
}

TEST_F(JobBoardScene, CancellingChargesAFifthOfTheRewardAndClearsTheJob) {
  openList();
  acceptOffer(openOffer());
  // Read before cancelling, which clears the saved job.
  const float reward = Prefs::Job::Reward();
  const float money = Prefs::Money();
  const std::string to = Prefs::Job::To();
  // 0.6 of the cargo left reads as 40 percent damage on the page.
  Prefs::TrailerDamage(0.6f);
  board().SetCurrentJobMenu();
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/Warn/Sure/Text"),
            "Do you want to Cancel Job \r\nfor a penalty of " +
                state::KoraTools::MoneyStr(reward / 5) + "?");
  EXPECT_EQ(text(kBoard + "Panel/CurrentJob/CargoDamage/Value"), "% 40");
  // The first click merely asks; the penalty falls due on Yes. For a reward of 3000 it is 600.
  click(kBoard + "Panel/CurrentJob/Cancel");
  EXPECT_TRUE(shown(kBoard + "Panel/CurrentJob/Warn"));
  click(kBoard + "Panel/CurrentJob/Warn/Sure/Yes");
  frames(2);
  EXPECT_FLOAT_EQ(Prefs::Money(), money - reward / 5);
  EXPECT_EQ(Prefs::Job::JobID(), 0);
  // The damage belongs to the cancelled trailer, so it must be reset, or the next job would start
  // with harmed cargo.
  EXPECT_FLOAT_EQ(Prefs::TrailerDamage(), 1);
  EXPECT_EQ(lh::Engine::instance().scene().findWithTag("Trailer"), nullptr);
  EXPECT_EQ(find("NavigationPath"), nullptr);
  EXPECT_EQ(find("Areas/DeliverAreas/" + to + "/ParkSpot(Clone)"), nullptr);
  EXPECT_TRUE(find("Map/Cities/Berlin/BerlinRepair/Jobs")->activeSelf());
  EXPECT_TRUE(shown(kBoard + "Panel/NoJob"));
  EXPECT_EQ(text("UI/DashBoard/BottomBg/CurrentJob"), "");
  EXPECT_EQ(text(kBoard + "Panel/Profile/Panel/Balance"),
            state::KoraTools::MoneyStr(Prefs::Money()));
}

TEST_F(JobBoardScene, ASecondOfferCannotBeTakenWhileAJobIsHeld) {
  openList();
  const int id = openOffer();
  acceptOffer(id);
  const std::string held = Prefs::Job::To();
  // Picks an id other than the held one and sets both flags, so neither of them may get past the
  // rule of one job at a time.
  board().GetJob(id == 1 ? 2 : 1, true, true);
  frames(1);
  EXPECT_EQ(Prefs::Job::To(), held);
  // A second trailer would show that part of the acceptance had run although the saved job looks
  // untouched.
  EXPECT_EQ(lh::Engine::instance().scene().findGameObjectsWithTag("Trailer").size(), 1u);
}

TEST_F(JobBoardScene, WithoutAJobTheArrowAndTheMinimapLeadToTheNearestJobPoint) {
  frames(40);
  lh::GameObject* arrow = find("Truck/Arrow");
  lh::GameObject* line = find("Truck/JobGuide/Line");
  ASSERT_TRUE(arrow && line);
  lh::GameObject* point = find("Map/Cities/Berlin/BerlinRepair/Jobs");
  const auto* truck = lh::Engine::instance().scene().findObjectOfType<lh::VehicleController>();
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(JobPointGuide::nearestJobPoint(truck->gameObject().transform().position()), point);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(arrow->getComponent<lh::LookAtTarget>()->target.get(), point);
  // It stays level when the point lies below or above it (a yard down a hill): dipping, the
  // chase camera would see it end-on.
  point->transform().setPosition(point->transform().position() + glm::vec3(0, -30, 0));
  frames(2);
  const glm::vec3 heading = arrow->transform().forward();
  glm::vec3 toPoint = point->transform().position() - arrow->transform().position();
  // The expected direction is flattened as the arrow's is. The dot product limit of 0.999 then
  // allows about 2.5 degrees of error.
  toPoint.y = 0;
  EXPECT_NEAR(heading.y, 0, 1e-3f);
  EXPECT_GT(glm::dot(heading, glm::normalize(toPoint)), 0.999f);
  // Put back at its old height, so the checks below run on the real scene again.
  point->transform().setPosition(point->transform().position() + glm::vec3(0, 30, 0));
  EXPECT_TRUE(line->activeSelf());
  EXPECT_EQ(line->layer(), lh::layers::index("NavPath"));
  // The line is stretched along z to the ground distance between truck and job point, measured in
  // x and z alone, so a difference in height adds nothing.
  EXPECT_NEAR(
      line->transform().localScale().z,
      glm::distance(glm::vec2(point->transform().position().x, point->transform().position().z),
                    glm::vec2(truck->gameObject().transform().position().x,
                              truck->gameObject().transform().position().z)),
      1.0f);

  openList();
  acceptOffer(openOffer());
  lh::menus::closeMenu();
  frames(400);  // time eases back in after the menu
  EXPECT_FALSE(line->activeSelf());
  ASSERT_NE(find("NavigationPath"), nullptr);
  EXPECT_TRUE(find("NavigationPath")->activeSelf()) << "the route shows on the minimap";
  EXPECT_FALSE(Prefs::IsTrailerContacted());
  // Whether the arrow shows depends on how near the trailer is, so the test does not demand it; it
  // just rules out a wrong target.
  if (arrow->activeSelf()) {
    // Near the trailer the coupling guide aims the arrow at its king pin, a part of the trailer.
    const lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer");
    const lh::GameObject* target = arrow->getComponent<lh::LookAtTarget>()->target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target == trailer || target == trailer->find("Static/ConnectPoint"))
        << "with a job the arrow shows the trailer";
  }
}

TEST_F(JobBoardScene, TheMouseWheelScrollsTheRowsAndLeavesTheMapAlone) {
  openList();
  // The centre of the view cannot be turned into a screen point until the layout has been worked
  // out.
  frames(2);  // laid out as drawn
  auto* rows = at<lh::RectTransform>(kRows);
  auto* view = at<lh::RectTransform>(kBoard + "Jobs/ScrollView/Viewport");
  const auto* orbit = at<menus::OrbitMap>(kBoard + "Nav/RawImage");
  ASSERT_TRUE(rows && view && view->laidOut());
  const float zoom = orbit->distance;
  const glm::vec2 over(view->localToScreen() * glm::vec4(view->rect().center(), 0, 1));
  ASSERT_TRUE(view->containsScreenPoint(over));
  ASSERT_EQ(at<lh::ScrollRect>(kBoard + "Jobs/ScrollView")->content.get(), rows);
  // The pointer is queued before the wheel, so the scroll arrives while the mouse is over the
  // rows. The map's zoom must not react to the same wheel.
  lh::Input::queue([over] { lh::Input::mouseMove(over); });
  lh::Input::queue([] { lh::Input::scroll(-2); });
  frames(1);
  // 80 units a notch, so two notches make 160.
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 160.0f) << "two notches towards the player";
  EXPECT_FLOAT_EQ(orbit->distance, zoom);
  // At 80 a notch this asks for 8000 units, far beyond the 1360 of content, so the scroll has to
  // be stopped at the end.
  lh::Input::queue([] { lh::Input::scroll(-100); });
  frames(1);
  const float bottom = rows->anchoredPosition.y;
  EXPECT_LT(bottom, 8 * 170.0f) << "the rows stop at their end";
  lh::Input::queue([] { lh::Input::scroll(100); });
  frames(1);
  EXPECT_FLOAT_EQ(rows->anchoredPosition.y, 0.0f) << "and at their top";
}

}  // namespace

}  // namespace lh::jobs
