// The welcome screen on the game's real scene "Welcome" and its real resources, headless: the
// first start, the visits after it, the display truck, the leaderboard, the service's screens
// and "Play" loading the drive behind the bar.
#include "app/Platform.h"
#include "menus/WelcomeInit.h"
#include "menus/WelcomeQuality.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/SpinAnimator.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/GamesService.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/PerformanceRater.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "state/ServicesConfig.h"
#include "support/RealContent.h"
#include "truck/damage/TruckDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lh::menus {
namespace {

using state::Prefs;
namespace keys = state::PlainKeys;

// Drives the real welcome scene frame by frame without a window, and checks both what the player
// would see and what ends up in the preferences. Each test begins with an empty in-memory store, a
// headless platform and a new local service, with the scene loaded and a few frames run. From
// there it acts through the scene's own buttons, fields and toggles, steps frames so that the
// scene can react, and reads objects back by path. Engine, store and service are reached globally,
// so a case that needs a fresh install reopens the store before it loads the scene again.
class WelcomeScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lh::test::useRealContent(); }
  void SetUp() override {
    // The order matters: the store and the 1280 by 720 platform have to be there before newRun
    // loads the scene, because its first visit writes the screen size and the trucks' paints into
    // the store.
    lh::Engine::instance().reset();
    lh::Input::reset();
    lh::TextInput::reset();
    lh::PreferenceStore::openCurrent(":memory:");
    platform = lh::app::Platform::open({lh::app::RunMode::Headless, 1280, 720});
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(platform);
    newRun();
  }
  void TearDown() override {
    // Users go before what they use: the welcome scene is replaced first, then the service and the
    // platform are dropped. Unused resources are released last, once the scene that held them has
    // been swapped out.
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
    lh::GamesService::install(nullptr);
    platform.reset();
    lh::resources::releaseUnused();
  }
  // A new start of the app: signed out again, the welcome scene first.
  void newRun() {
    auto fresh = std::make_unique<lh::LocalGamesService>();
    // The pointer is taken before the move because install takes over ownership. It is borrowed,
    // so rely on it no longer than until the next install.
    service = fresh.get();
    lh::GamesService::install(std::move(fresh));
    visit();
  }
  // The scene loaded again in the same run (back from a drive).
  void visit(float score = 14) {
    // The score has to be fixed between the load and the first frame, since a scene that already
    // knows the player's name rates the device on that frame. The default of 14 falls in the
    // Medium band of the preset table below.
    lh::scenes::load("Welcome");
    // The device's rating is given: tests must not depend on the machine they run on.
    if (auto* rater = at<lh::PerformanceRater>("Bg/RenderCam")) rater->fixedScore = score;
    frames(3);
  }
  // Time is simulated, so 600 frames are ten seconds of scene time however fast the machine is.
  // Input is begun anew before each engine frame.
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
  }
  // A missing object counts as not shown. A negative check therefore says something about
  // visibility only when the path exists, which the first test confirms for the main panels.
  static bool shown(const std::string& path) {
    const lh::GameObject* object = lh::find(path);
    return object && object->activeInHierarchy();
  }
  // Gives null both when the path is missing and when the object lacks the component, so callers
  // that dereference the result straight away rely on the scene having both.
  template <class T>
  static T* at(const std::string& path) {
    lh::GameObject* object = lh::find(path);
    return object ? object->getComponent<T>() : nullptr;
  }
  // A missing label yields a message with its path instead of a crash, so the failed comparison
  // shows which path was wrong.
  static std::string text(const std::string& path) {
    auto* label = at<lh::Text>(path);
    return label ? label->text : "<no text at " + path + ">";
  }
  // Calls the button directly instead of sending a pointer event, so position and overlap on the
  // screen play no part. The assertion leaves just this helper, not the calling test. The two
  // frames let the effects of the click reach the scene.
  static void click(const std::string& path) {
    auto* button = at<lh::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    button->click();
    frames(2);
  }
  // The field has to be active before text is fed, and one frame has to pass before the confirm
  // button is clicked, so that the field has taken the text. An empty name goes the same way and
  // ends as Guest.
  static void typeName(const std::string& name) {
    auto* field = at<lh::InputField>("UI/EnterName/Bg/InputField");
    ASSERT_NE(field, nullptr);
    field->activateInputField();
    lh::TextInput::feed(name);
    frames(1);
    click("UI/EnterName/Bg/Button");
  }
  std::unique_ptr<lh::app::Platform> platform;
  lh::LocalGamesService* service = nullptr;
};

// The other tests reach the scene by these strings, so an object renamed or moved in the scene is
// reported here by its path.
TEST_F(WelcomeScene, EveryObjectTheScreenLooksUpIsThere) {
  for (const char* path : {"Bg/RenderCam",
                           "UI/Backdrop",
                           "UI/Header/Profile/Name",
                           "UI/Header/Profile/LvlVal",
                           "UI/Header/Profile/Image/Mask/Img",
                           "UI/LeaderBoard/Users/User",
                           "UI/LeaderBoard/Loading",
                           "UI/LeaderBoard/Error",
                           "UI/LeaderBoard/Show/Me",
                           "UI/LeaderBoard/Show/Top",
                           "UI/EnterName/Bg/InputField/Text",
                           "UI/Quality/Bg/Low/Green",
                           "UI/Quality/Bg/Medium/Green",
                           "UI/Quality/Bg/High/Green",
                           "UI/Quality/Bg/Text",
                           "UI/Vote",
                           "UI/Signing",
                           "UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text",
                           "UI/GamesScreens/Achievements",
                           "UI/GamesScreens/Leaderboards"})
    EXPECT_NE(lh::find(path), nullptr) << path;
  EXPECT_NE(at<WelcomeInit>("Bg/RenderCam"), nullptr);
  EXPECT_NE(at<lh::PostEffects>("Bg/RenderCam"), nullptr);
  EXPECT_NE(at<lh::Slider>("UI/LoadScreen/Panel/Slider"), nullptr);
  for (const char* link : {"store", "facebookApp", "facebookWeb", "instagramApp", "instagramWeb",
                           "youtube", "privacy"})
    EXPECT_FALSE(state::ServicesConfig::link(link).empty()) << link;
  const std::string privacy = state::ServicesConfig::link("privacy");
  ASSERT_EQ(privacy.rfind("file://", 0), 0u) << "the privacy page ships with the game";
  EXPECT_TRUE(std::filesystem::exists(privacy.substr(7))) << privacy;
}

// The first start, step by step, for names as players type them.
TEST_F(WelcomeScene, TheFirstStartAsksForANameThenRatesTheDevice) {
  struct Case {
    const char* typed;
    const char* player;  // as stored and shown
    bool askedAgain;     // on the next start
  };
  // Outer spaces are dropped, while inner spaces and letters beyond ASCII stay. A name that is
  // empty or all spaces becomes Guest, which counts as not yet named, so the next start asks
  // again. The last name is cut to its first 16 letters.
  const Case cases[] = {
      {"Anna", "Anna", false},
      {"", "Guest", true},
      {"   ", "Guest", true},
      {"  Jürgen Groß ", "Jürgen Groß", false},
      {"Łukasz Żółć", "Łukasz Żółć", false},
      {"Konstantinopolitanischer", "Konstantinopolit", false},  // 16 letters at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Without a new store the second case would find "Anna" from the first and the prompt would
    // not come up.
    lh::PreferenceStore::openCurrent(":memory:");
    newRun();
    EXPECT_TRUE(shown("UI/EnterName")) << "asked once the sign-in answered";
    EXPECT_FALSE(shown("UI/Signing"));
    EXPECT_FALSE(shown("UI/Quality")) << "the quality comes after the name";
    // The stored flag has to agree with the hidden panel: no rating may be recorded while the name
    // is still open. Both change once the name is confirmed.
    EXPECT_EQ(keys::IsQualitySet.get(), 0);
    typeName(c.typed);
    EXPECT_EQ(Prefs::Player(), c.player);
    EXPECT_EQ(text("UI/Header/Profile/Name"), c.player);
    EXPECT_EQ(service->localUser().userName, c.player) << "the profile takes the name";
    EXPECT_FALSE(shown("UI/EnterName"));
    EXPECT_TRUE(shown("UI/Quality"));
    EXPECT_EQ(keys::IsQualitySet.get(), 1);
    // The store is kept this time, so this is a second start of the same installation with a new
    // service. The name and the quality flag carry over, the sign-in does not.
    newRun();
    EXPECT_EQ(shown("UI/EnterName"), c.askedAgain);
    EXPECT_FALSE(shown("UI/Quality")) << "rated once, never again";
  }
}

// The difference from a new start is the service: visit keeps the one that is signed in, whereas
// newRun installs another. A stored Guest therefore brings the prompt back on a new start but not
// on a return to the menu.
TEST_F(WelcomeScene, BackFromADriveWhileSignedInThereIsNoPromptEvenForAGuest) {
  typeName("");
  ASSERT_EQ(Prefs::Player(), "Guest");
  visit();
  EXPECT_FALSE(shown("UI/EnterName"));
  EXPECT_FALSE(shown("UI/Signing"));
}

TEST_F(WelcomeScene, TheScoreChoosesThePreset) {
  struct Case {
    float score;
    const char* quality;
    const char* shadows;
    bool effects;
    const char* mark;
  };
  // The scores sit close to the two limits: 12 is still Low and 12.5 already Medium, 15.5 is still
  // Medium and 16 already High. Bloom and colour grading come on from Medium, shadows only with
  // High.
  const Case cases[] = {
      {0, "Low", "Off", false, "Low"},          {12, "Low", "Off", false, "Low"},
      {12.5f, "Medium", "Off", true, "Medium"}, {15, "Medium", "Off", true, "Medium"},
      {15.5f, "Medium", "Off", true, "Medium"}, {16, "High", "On", true, "High"},
      {20, "High", "On", true, "High"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // The pure function is checked first, then the whole way through the scene, so a failure shows
    // whether the table or its use is wrong. The string comparison looks at the characters, not at
    // the pointers.
    EXPECT_STREQ(presetForScore(c.score).quality, c.quality);
    lh::PreferenceStore::openCurrent(":memory:");
    // Starting from High means that a Low or Medium result can only have been written by the
    // rating.
    Prefs::Quality("High");  // the fresh install's default
    Prefs::Player("Anna");   // named already: rated on the first frame
    lh::scenes::load("Welcome");
    at<lh::PerformanceRater>("Bg/RenderCam")->fixedScore = c.score;
    frames(2);
    EXPECT_EQ(Prefs::Quality(), c.quality);
    EXPECT_EQ(Prefs::Shadows(), c.shadows);
    EXPECT_EQ(Prefs::Bloom(), c.effects);
    EXPECT_EQ(Prefs::ColorGrading(), c.effects);
    auto* effects = at<lh::PostEffects>("Bg/RenderCam");
    // The stored choice must also reach the camera of the scene that is already running, not just
    // the one loaded next.
    EXPECT_EQ(effects->settings.bloom, c.effects);
    EXPECT_EQ(effects->settings.colorGrading, c.effects);
    // Exactly one mark may be lit, so the other two are checked for being hidden. One side is made
    // a std::string because comparing two character pointers would compare addresses.
    for (const char* mark : {"Low", "Medium", "High"})
      EXPECT_EQ(shown(std::string("UI/Quality/Bg/") + mark + "/Green"), mark == std::string(c.mark))
          << mark;
    // The sentence under the marks has to contain the preset's name in small letters: a score of
    // 20 must give a text with "high" in it.
    EXPECT_NE(text("UI/Quality/Bg/Text")
                  .find(std::string(c.quality) == "Low"    ? "low"
                        : std::string(c.quality) == "High" ? "high"
                                                           : "medium"),
              std::string::npos);
  }
}

TEST_F(WelcomeScene, AnEarlierRatingGetsBloomWithItsColourGradingOnce) {
  lh::PreferenceStore::openCurrent(":memory:");
  Prefs::Player("Anna");
  // This is the store of a player rated earlier: the first flag is set, the second, IsQualitySet1,
  // is not. The visit must then raise bloom to match colour grading and set the second flag,
  // without showing the quality panel again.
  keys::IsQualitySet.set(1);
  Prefs::ColorGrading(true);
  // Switched off explicitly, so that finding it on afterwards can only be the work of the visit.
  Prefs::Bloom(false);
  visit();
  EXPECT_TRUE(Prefs::Bloom());
  EXPECT_EQ(keys::IsQualitySet1.get(), 1);
  EXPECT_FALSE(shown("UI/Quality"));
}

TEST_F(WelcomeScene, TheRatingPromptComesOnEveryThirdVisitUntilAnswered) {
  struct Case {
    int visits;
    int voted;
    bool prompt;
    int after;
  };
  // The prompt depends on the counter as it stands before the visit: multiples of three bring it
  // up, except zero. Each visit without an answer adds one, so 3 prompts and leaves 4. Once voted
  // is 1 the counter stands still, so 3 stays 3.
  const Case cases[] = {{0, 0, false, 1}, {2, 0, false, 3}, {3, 0, true, 4}, {4, 0, false, 5},
                        {6, 0, true, 7},  {9, 0, true, 10}, {3, 1, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visits);
    // Both values are written for each case, because all visits here share one store and the
    // previous visit has moved the counter.
    keys::Vote.set(c.visits);
    keys::Voted.set(c.voted);
    visit();
    EXPECT_EQ(shown("UI/Vote"), c.prompt);
    EXPECT_EQ(keys::Vote.get(), c.after);
  }
  click("UI/Vote/Bg/NeverVote");
  EXPECT_EQ(keys::Voted.get(), 1);
  EXPECT_FALSE(shown("UI/Vote"));
}

// The body triggers nothing itself. The values were written by the visit in SetUp, and the screen
// size is the one given to the platform there.
TEST_F(WelcomeScene, TheFirstStartRecordsTheScreenAndEveryTrucksStartingPaint) {
  EXPECT_EQ(keys::ScreenWidth.get(), 1280);
  EXPECT_EQ(keys::ScreenHeight.get(), 720);
  const std::pair<const char*, const char*> paints[] = {
      {"Renault", "Yellow"}, {"Daf", "Orange"},    {"Iveco", "Red"},  {"Volvo", "Red"},
      {"Ford", "Green"},     {"Mercedes", "Grey"}, {"Scania", "Blue"}};
  for (const auto& [truck, colour] : paints) {
    // The two colour preferences belong to whichever truck is current, so the truck has to be
    // switched before they are read.
    Prefs::CurrentTruck(truck);
    EXPECT_EQ(Prefs::TruckTopColor(), colour) << truck;
    EXPECT_EQ(Prefs::TruckBottomColor(), colour) << truck;
  }
}

TEST_F(WelcomeScene, TheDisplayRigIsScenery) {
  struct Case {
    const char* job;
    const char* trailer;
  };
  // Without a job the rig pulls the plain Container. With a job the trailer is chosen by the job's
  // name, so "Woods" gives an object called "Woods(Clone)".
  for (const Case c : {Case{"", "Container"}, Case{"Woods", "Woods"}}) {
    SCOPED_TRACE(c.trailer);
    // Truck and job are stored before the visit because the scene builds the rig from them as it
    // starts.
    Prefs::CurrentTruck("Scania");
    Prefs::Job::Name(c.job);
    visit();
    WelcomeInit* welcome = at<WelcomeInit>("Bg/RenderCam");
    ASSERT_TRUE(welcome->truck);
    ASSERT_TRUE(welcome->trailer);
    EXPECT_EQ(welcome->truck->name(), "Scania");
    EXPECT_EQ(welcome->trailer->name(), std::string(c.trailer) + "(Clone)");
    for (lh::GameObject* rig : {welcome->truck.get(), welcome->trailer.get()}) {
      // Any of these left on the rig would bring the drive into the menu: it could fall, collide,
      // take steering or make noise. Truck and trailer are both checked, as each comes with parts
      // of its own.
      EXPECT_TRUE(rig->getComponentsInChildren<lh::Rigidbody>(true).empty());
      EXPECT_TRUE(rig->getComponentsInChildren<lh::Collider>(true).empty());
      EXPECT_TRUE(rig->getComponentsInChildren<lh::VehicleController>(true).empty());
      EXPECT_TRUE(rig->getComponentsInChildren<lh::AudioSource>(true).empty());
      EXPECT_EQ(rig->find("Wheel Colliders"), nullptr);
    }
    EXPECT_TRUE(welcome->truck->getComponentsInChildren<truck::TruckDamage>(true).empty());
    EXPECT_EQ(welcome->truck->find("Chassis/Head/Interior"), nullptr);
    // The trailer stands behind the truck, in line with it.
    EXPECT_LT(welcome->trailer->transform().localPosition().z, -5.0f);
    EXPECT_FLOAT_EQ(welcome->trailer->transform().localPosition().x, 0.0f);
    // The spin is not given to every wheel: the front left one carries an animator and the front
    // right one must have none.
    EXPECT_NE(welcome->truck->find("Wheel Models/FL")->getComponent<lh::SpinAnimator>(), nullptr);
    EXPECT_EQ(welcome->truck->find("Wheel Models/FR")->getComponent<lh::SpinAnimator>(), nullptr);
  }
}

// Counts the root as well as everything below it, so an object with two childless children gives
// 3.
std::size_t objectsUnder(const lh::GameObject& root) {
  std::size_t count = 1;
  for (const auto& child : root.children()) count += objectsUnder(*child);
  return count;
}

TEST_F(WelcomeScene, TheBackdropsPiecesWrapAndNothingIsMadeWhileItRuns) {
  const lh::GameObject* bg = lh::find("Bg");
  // Taken after the frames of SetUp, so whatever the scene makes while starting is already in the
  // number.
  const std::size_t before = objectsUnder(*bg);
  frames(600);  // ten seconds of road
  // Each piece has to stay inside a fixed stretch of z however long the road runs. The lower end
  // has one unit of slack, for a piece that is caught just before it wraps.
  for (const auto& piece : lh::find("Bg/Road")->children()) {
    const float z = piece->transform().localPosition().z;
    EXPECT_GT(z, -166.0f - 1.0f) << piece->name();
    EXPECT_LE(z, 83.0f) << piece->name();
  }
  // Wrapping moves a piece back instead of making another, so the total must not change in 600
  // frames.
  EXPECT_EQ(objectsUnder(*bg), before);
}

// Adds a filled distance board to the welcome scene. Since SetUp has already loaded the scene
// before any score exists, a test must make the board load again after calling drivers.
class WelcomeLeaderboard : public WelcomeScene {
 protected:
  // Drivers of this device with their distances; the player is signed in as `me` at the end.
  void drivers(int count, int myRank) {
    const std::string board = state::ServicesConfig::leaderboardId("distanceDriven");
    // Scores fall by 100 a rank, from 9900 for rank 1 to 8800 for rank 12, so there are no ties
    // and the loop index is the rank. The profile is switched before each report so that the score
    // counts for that driver. myRank must lie between 1 and count, or "Me" gets no score.
    for (int rank = 1; rank <= count; ++rank) {
      const std::string name = rank == myRank ? "Me" : "Driver " + std::to_string(rank);
      service->switchProfile(name);
      service->setUserName(name);
      service->reportScore(10000 - rank * 100, board, nullptr);
    }
    // The loop ends on the last driver's profile, so the player has to be switched back in unless
    // that was the last rank.
    service->switchProfile("Me");
  }
  // Leaves out the standing child "User" and inactive children, and keeps the order of the scene.
  // The pointers are borrowed, so fetch them again after the board has reloaded.
  std::vector<lh::GameObject*> rows() {
    std::vector<lh::GameObject*> found;
    for (const auto& child : lh::find("UI/LeaderBoard/Users")->children()) {
      if (child->name() != "User" && child->activeSelf()) found.push_back(child.get());
    }
    return found;
  }
  static std::string rowText(lh::GameObject* row, const char* path) {
    return row->find(path)->getComponent<lh::Text>()->text;
  }
};

TEST_F(WelcomeLeaderboard, ShowsSevenRowsAroundThePlayerWithTheOwnRowMarked) {
  drivers(12, 10);
  at<WelcomeInit>("Bg/RenderCam")->LoadLeaderBoard("Me");
  frames(3);
  const std::vector<lh::GameObject*> shownRows = rows();
  ASSERT_EQ(shownRows.size(), 7u);
  EXPECT_FALSE(shown("UI/LeaderBoard/Loading"));
  EXPECT_FALSE(shown("UI/LeaderBoard/Error"));
  // Starts above any real position, so the first row passes and each later one is compared with
  // the row before it.
  float lastY = 1e9f;
  for (lh::GameObject* row : shownRows) {
    const int rank = std::stoi(rowText(row, "Rank/Text"));
    const int fontSize = row->find("Rank/Text")->getComponent<lh::Text>()->fontSize;
    // Holds in both directions: ranks of two digits use size 15, and ranks up to 9 must not.
    EXPECT_EQ(fontSize == 15, rank > 9) << "rank " << rank;
    const float y = row->getComponent<lh::RectTransform>()->anchoredPosition.y;
    EXPECT_LT(y, lastY) << "rows go down in rank order";
    lastY = y;
    const bool mine = rowText(row, "UserName") == "Me";
    // Ties the name to the rank, so exactly the row of rank 10 is the player's. That row shows its
    // distance in white and the others in green.
    EXPECT_EQ(mine, rank == 10);
    const std::string distance = rowText(row, "Distance");
    EXPECT_NE(distance.find(mine ? "<color=#ffffff>" : "<color=#22D800FF>"), std::string::npos);
    EXPECT_NE(distance.find(" KM</color>"), std::string::npos);
  }
}

TEST_F(WelcomeLeaderboard, TheToggleSwitchesToTheWeeksTopAndBack) {
  // The player is last of nine. The top list therefore begins with "Driver 1", and the list around
  // the player must end with "Me", as nobody comes after.
  drivers(9, 9);
  frames(3);
  auto* top = at<lh::Toggle>("UI/LeaderBoard/Show/Top");
  top->setIsOn(true);
  frames(3);
  EXPECT_EQ(at<WelcomeInit>("Bg/RenderCam")->lastLeaderBoard, "Top");
  std::vector<lh::GameObject*> shownRows = rows();
  ASSERT_EQ(shownRows.size(), 7u);
  EXPECT_EQ(rowText(shownRows.front(), "UserName"), "Driver 1");
  at<lh::Toggle>("UI/LeaderBoard/Show/Me")->setIsOn(true);
  frames(3);
  EXPECT_EQ(at<WelcomeInit>("Bg/RenderCam")->lastLeaderBoard, "Me");
  shownRows = rows();
  ASSERT_EQ(shownRows.size(), 7u);
  EXPECT_EQ(rowText(shownRows.back(), "UserName"), "Me");
}

TEST_F(WelcomeLeaderboard, SignedOutTheBoardSaysItIsNotAvailable) {
  // Replaces the service the fixture points to, so that pointer must not be used from here on. No
  // frame is run after the load: the error has to show within the call itself.
  lh::GamesService::install(std::make_unique<lh::LocalGamesService>());
  at<WelcomeInit>("Bg/RenderCam")->LoadLeaderBoard("Me");
  EXPECT_TRUE(shown("UI/LeaderBoard/Error"));
  EXPECT_FALSE(shown("UI/LeaderBoard/Loading"));
}

TEST_F(WelcomeScene, TheServicesScreensShowEveryAchievementAndBothBoards) {
  typeName("Anna");
  service->reportProgress("ontheroad", 100, nullptr);
  service->reportProgress("expert", 100, nullptr);
  service->reportScore(3, state::ServicesConfig::leaderboardId("completedJobs"), nullptr);
  click("UI/Header/Achievements");
  ASSERT_TRUE(shown("UI/GamesScreens/Achievements"));
  int cards = 0, marked = 0;
  // The child named "Card" is the template and is skipped, which leaves one card per achievement.
  // The icon's mark is active on the two that were reported at 100 percent.
  for (const auto& card : lh::find("UI/GamesScreens/Achievements/Panel/List")->children()) {
    if (card->name() == "Card") continue;
    ++cards;
    marked += card->find("Icon/Mark")->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(cards, 16);
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(text("UI/GamesScreens/Achievements/Panel/Count"), "2 / 16 unlocked");
  click("UI/GamesScreens/Achievements/Panel/Close");
  EXPECT_FALSE(shown("UI/GamesScreens/Achievements"));
  click("UI/Header/LeaderBoard");
  frames(2);
  ASSERT_TRUE(shown("UI/GamesScreens/Leaderboards"));
  const lh::GameObject* jobs = lh::find("UI/GamesScreens/Leaderboards/Panel/Jobs/List");
  // Child 0 is the template, so Anna's row is child 1. Only the jobs board received a score, which
  // is why the distance board has to show its empty notice.
  ASSERT_EQ(jobs->childCount(), 2u) << "the template and Anna's row";
  EXPECT_EQ(jobs->child(1).find("Name")->getComponent<lh::Text>()->text, "Anna");
  EXPECT_EQ(jobs->child(1).find("Score")->getComponent<lh::Text>()->text, "3 jobs");
  EXPECT_TRUE(shown("UI/GamesScreens/Leaderboards/Panel/Distance/Empty"));
}

TEST_F(WelcomeScene, LinksOpenTheirConfiguredPages) {
  std::vector<std::string> opened;
  lh::setUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const char* button : {"Facebook", "Instagram", "YouTube", "Privacy"})
    click(std::string("UI/Bottom/") + button);
  // The opener holds a reference to the local vector, so it has to be removed before the test
  // returns.
  lh::setUrlOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{state::ServicesConfig::link("facebookApp"),
                                              state::ServicesConfig::link("instagramWeb"),
                                              state::ServicesConfig::link("youtube"),
                                              state::ServicesConfig::link("privacy")}));
}

TEST_F(WelcomeScene, PlayLoadsTheDriveBehindTheBar) {
  typeName("Anna");
  click("UI/Bottom/Play");
  EXPECT_TRUE(shown("UI/LoadScreen"));
  EXPECT_FALSE(shown("Bg"));
  int checked = 0;
  // Ends when the drive's scene has replaced the load screen, or after 600 frames so that a stuck
  // load fails instead of hanging. Slider and label are looked up anew each time, because they
  // vanish with the scene.
  for (int frame = 0; frame < 600 && lh::find("UI/LoadScreen"); ++frame) {
    const auto* slider = at<lh::Slider>("UI/LoadScreen/Panel/Slider");
    const std::string label = text("UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text");
    // The bar stands 0.15 ahead of the load's progress, the text at the whole percentage 11
    // ahead, at most 99. The progress read back from the bar may lose a hair to rounding, so
    // a whole step just below counts too.
    const float progress = slider->value - 0.15f;
    // Below 0.15 the bar has not yet reached its lead, so no progress can be read back from it.
    if (progress >= 0) {
      // With the bar at 0.65 the progress is 0.5 and the text should say 61, or 60 after rounding.
      // At a progress of 0.9 the sum would be 101 and is held at 99.
      const int expected = std::min(int(std::floor(progress * 100 + 1e-3f)) + 11, 99);
      // The number begins after the label's first two characters, and the conversion stops at the
      // first character that is not a digit.
      const int percent = std::stoi(label.substr(2));
      EXPECT_TRUE(percent == expected || percent == expected - 1)
          << label << " at slider value " << slider->value;
      ++checked;
    }
    frames(1);
  }
  EXPECT_GE(checked, 4) << "the bar moved over several frames";
  frames(2);
  EXPECT_NE(lh::find("UI/DashBoard"), nullptr) << "the drive runs";
  EXPECT_EQ(lh::find("Bg/RenderCam"), nullptr);
}

}  // namespace
}  // namespace lh::menus
