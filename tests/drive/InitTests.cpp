/*
 * Runs the drive's controller Init on the small scene "Drive" and checks what it restores, shows
 * and saves. A test first writes the saved state to the in-memory preference store, then calls
 * start, which loads the scene so that Init picks that state up, and runs frames for the work that
 * takes time. Calling start again on the same store plays the next launch of the game, while
 * reopening ":memory:" gives an empty store. The last test leaves memory for real files and kills
 * a forked copy of the game while it saves.
 */
#include "DrivingSceneFixture.h"

#include "drive/Init.h"
#include "platform/math/Angles.h"

#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <glm/gtc/epsilon.hpp>
#include <random>

namespace lh::drive {

namespace {

using lh::GameObject;
using testing::DrivingScene;

TEST_F(DrivingScene, FirstStartOwnsTheStarterTruckAndTrailerAndGreetsThePlayer) {
  ASSERT_TRUE(state::Prefs::FirstRun());
  Init& init = start();
  EXPECT_TRUE(state::Prefs::GetTruckBought("Renault"));
  EXPECT_TRUE(state::Prefs::GetTruckBought("CurtainSide"));
  EXPECT_TRUE(state::Prefs::FirstRun()) << "the first run lasts until the guide is closed";
  auto* welcome =
      lh::find("UI/Tutorial(Clone)/Start/Page1/Shadow/Welcome")->getComponent<lh::Text>();
  EXPECT_EQ(welcome->text, "Welcome Guest");
  ASSERT_TRUE(init.truck);
  EXPECT_EQ(init.truck->name(), "Renault");
  EXPECT_EQ(init.truck->parent(), lh::find("Truck"));
  EXPECT_EQ(lh::find("Truck/Renault/TrafficSpawner")->transform().localPosition(), glm::vec3(0))
      << "traffic spawns around the truck";
}

TEST_F(DrivingScene, TruckStartsAtTheSavedPlaceOrAtTheSpawnPointWhenNoneIsSaved) {
  struct Case {
    glm::vec3 saved;
    glm::vec3 expected;
  };
  // A saved place of (0, 0, 0) counts as none, so the truck goes to the spawn point (100, 0, 50);
  // (12, 1, -40) is used as it stands.
  for (const Case& c : {Case{{0, 0, 0}, {100, 0, 50}}, Case{{12, 1, -40}, {12, 1, -40}}}) {
    // Each case needs an empty store, or what the previous start wrote would carry over. The
    // position has to be stored before start, which places the truck.
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::LastPosition(c.saved);
    Init& init = start();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(init.truck->transform().position(), c.expected, 1e-3f)))
        << "saved (" << c.saved.x << ", " << c.saved.y << ", " << c.saved.z << ")";
  }
}

TEST_F(DrivingScene, UnsetTimeStartsAtNoonOfTheDeviceDate) {
  Init& init = start();
  // The fixture fixes the device clock at 8:30 on 24 December 2026. The date is taken from it but
  // the hour is not: the sky starts at 12:00, and that moment is also written back as the saved
  // time.
  const lh::clock::DateTime sky = init.sky->dateTime();
  EXPECT_EQ(sky.year, 2026);
  EXPECT_EQ(sky.month, 12);
  EXPECT_EQ(sky.day, 24);
  EXPECT_EQ(sky.hour, 12);
  EXPECT_EQ(state::Prefs::Time(), lh::clock::toTicks({2026, 12, 24, 12, 0, 0}));
}

TEST_F(DrivingScene, HeldJobWithAMissingTrailerModelIsDropped) {
  // A job ID other than 0 means a job is held. No trailer model is called "Zeppelin", so the start
  // clears the ID to 0 and leaves init.trailer empty.
  state::Prefs::Job::JobID(7);
  state::Prefs::Job::Name("Zeppelin");
  Init& init = start();
  EXPECT_EQ(state::Prefs::Job::JobID(), 0);
  EXPECT_FALSE(init.trailer);
}

TEST_F(DrivingScene, SavedTruckThatDoesNotExistStartsTheDefaultTruckAndDropsACoupledJob) {
  // With the unknown truck "Ghost", job 3 becomes 0 if its trailer was coupled and stays 3 if it
  // was not. A name with a path in it, "../Ghost", must end the same way as a plain unknown one.
  struct Case {
    const char* saved;
    bool coupled;
    int jobAfter;
  };
  // A waiting trailer does not hang on the truck, so its job survives the swap.
  for (const Case& c :
       {Case{"Ghost", true, 0}, Case{"Ghost", false, 3}, Case{"../Ghost", true, 0}}) {
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::CurrentTruck(c.saved);
    state::Prefs::Job::JobID(3);
    state::Prefs::Job::Name("CurtainSide");
    state::Prefs::Job::From("Berlin");
    state::Prefs::IsTrailerContacted(c.coupled);
    Init& init = start();
    frames(3);
    ASSERT_TRUE(init.truck) << c.saved;
    EXPECT_EQ(init.truck->name(), "Renault") << c.saved;
    EXPECT_EQ(state::Prefs::CurrentTruck(), "Renault") << c.saved;
    EXPECT_EQ(state::Prefs::Job::JobID(), c.jobAfter) << c.saved;
    EXPECT_FALSE(state::Prefs::IsTrailerContacted()) << c.saved;
  }
}

TEST_F(DrivingScene, AFailedSetupStepIsLoggedWithTheStepAndTheRestStillRuns) {
  std::vector<std::string> errors;
  // The lambda captures nothing, so the vector reaches it through the context pointer. Only errors
  // are kept, which lets the test demand exactly one.
  auto sink = [](lh::log::Level level, std::string_view line, void* context) {
    if (level == lh::log::Level::Error)
      static_cast<std::vector<std::string>*>(context)->emplace_back(line);
  };
  lh::log::addSink(sink, &errors);
  // Switched off first, so that finding it on at the end proves a setup step after the failed one
  // did it.
  lh::Screen::keepAwake(false);
  start();
  lh::find("Assets/Sky Dome/Light")->name("Lamp");  // the sky loses its sun before the first frame
  frames(2);
  // Removed before the first ASSERT, which returns from the test on failure and would otherwise
  // leave the log with a pointer to a destroyed vector.
  lh::log::removeSink(sink, &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("setting the sun's shadows: the sky has no sun light"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(lh::Screen::keepAwake()) << "the steps after the failed one ran";
}

TEST_F(DrivingScene, RestoredCoupledTrailerWithoutASavedRotationTakesTheTrucks) {
  state::Prefs::Job::JobID(3);
  state::Prefs::Job::Name("CurtainSide");
  state::Prefs::Job::To("Munich");
  state::Prefs::Job::Reward(1500);
  state::Prefs::IsTrailerContacted(true);
  state::Prefs::LastPosition({10, 0, 10});
  // Only the truck's rotation is saved, a turn of 40 degrees about the vertical axis. The trailer
  // has none of its own and must come out aligned with the truck.
  state::Prefs::LastRotation(lh::math::fromEuler(0, 40, 0));
  Init& init = start();
  ASSERT_TRUE(init.trailer);
  EXPECT_TRUE(init.isTrailer);
  EXPECT_LT(
      lh::math::angle(init.trailer->transform().rotation(), init.truck->transform().rotation()),
      0.01f);
  EXPECT_FALSE(init.truck->find("Static")->activeSelf())
      << "the coupled truck hides its hitch-only parts";
  // "To: Munich, " is exactly 12 characters; whatever follows it in the text is left unchecked.
  EXPECT_EQ(
      lh::find("UI/DashBoard/BottomBg/CurrentJob")->getComponent<lh::Text>()->text.substr(0, 12),
      "To: Munich, ");
  frames(3);
  EXPECT_TRUE(init.trailer->getComponent<lh::VehicleTrailer>()->isTrailerConnected)
      << "hitched once both bodies are in the physics world";
}

TEST_F(DrivingScene, TruckNearThePickupSpotMovesToTheTruckSpotFirst) {
  state::Prefs::Job::JobID(3);
  state::Prefs::Job::Name("CurtainSide");
  state::Prefs::Job::From("Berlin");
  state::Prefs::CurrentCity("Berlin");
  struct Case {
    glm::vec3 saved;
    bool moved;
  };
  // The trailer spot is (200, 0, 0). A truck at (204, 0, 3) is 5 units away and is moved to (230,
  // 0, 40); one at (200, 0, 9) is 9 units away and stays, so the limit lies between the two.
  for (const Case& c : {Case{{204, 0, 3}, true}, Case{{200, 0, 9}, false}}) {
    lh::PreferenceStore::openCurrent(":memory:");
    state::Prefs::Job::JobID(3);
    state::Prefs::Job::Name("CurtainSide");
    state::Prefs::Job::From("Berlin");
    state::Prefs::CurrentCity("Berlin");
    state::Prefs::LastPosition(c.saved);
    Init& init = start();
    const bool moved =
        glm::distance(init.truck->transform().position(), glm::vec3(230, 0, 40)) < 1e-3f;
    EXPECT_EQ(moved, c.moved) << c.saved.x << ", " << c.saved.z;
    EXPECT_NEAR(glm::distance(init.trailer->transform().position(), glm::vec3(200, 0, 0)), 0, 1e-3)
        << "the trailer waits on its spot";
  }
}

TEST_F(DrivingScene, PauseAndResumeEachWriteTheDrive) {
  Init& init = start();
  frames(2);
  init.truck->transform().setPosition({55, 0, 66});
  lh::Engine::instance().applicationPause(true);
  EXPECT_EQ(state::Prefs::LastPosition(), glm::vec3(55, 0, 66));
  // A different place from the one saved on pause, so the check after resuming cannot pass on the
  // earlier save.
  init.truck->transform().setPosition({77, 0, 88});
  lh::Engine::instance().applicationPause(false);
  EXPECT_EQ(state::Prefs::LastPosition(), glm::vec3(77, 0, 88));
  // The saved fuel comes from the fill of the dashboard gauge. It is changed after the resume, so
  // only the save on quitting can store 0.42.
  lh::find("UI/DashBoard/Fuel/Radial")->getComponent<lh::UiImage>()->fillAmount = 0.42f;
  lh::Engine::instance().applicationQuit();
  EXPECT_FLOAT_EQ(state::Prefs::Fuel(), 0.42f);
}

TEST_F(DrivingScene, FadeAndIntroductionHandTheCameraOverAfterTheEngineStarts) {
  Init& init = start();
  frames(1);
  EXPECT_TRUE(init.startAnimate);
  EXPECT_TRUE(lh::find("UI/StartEngine")->activeSelf()) << "the start button waits for the player";
  // 300 frames of 1/60 s are five seconds of game time, enough for the overlay to fade and be
  // removed.
  frames(300);
  EXPECT_TRUE(init.isLoaded) << "the black overlay has faded away";
  EXPECT_EQ(lh::find("UI/Transition"), nullptr);
  EXPECT_FALSE(init.isCamActivated) << "the introduction waits for the engine";
  EXPECT_FALSE(init.vcc->enabled());

  init.StartEngine();
  EXPECT_FALSE(lh::find("UI/StartEngine")->activeSelf());
  // 70 frames are about 1.17 s, just past the one second of shaking.
  frames(70);
  EXPECT_TRUE(init.isEngineStarted) << "the shake lasts one second of game time";
  // Stops at the frame in which the camera is handed over, and gives up after 1200 frames, or 20
  // seconds, so a stuck introduction fails the test instead of hanging it.
  for (int i = 0; i < 1200 && !init.isCamActivated; ++i) frames(1);
  EXPECT_TRUE(init.isCamActivated);
  EXPECT_TRUE(init.vcc->enabled());
  EXPECT_EQ(init.vcc->target.get(), init.truck.get()) << "the handed-over camera follows the truck";
  EXPECT_EQ(init.gameObject().getComponent<lh::Camera>()->fieldOfView, 60);
  EXPECT_TRUE(lh::find("UI/Warn")->activeSelf()) << "the one-time warning after the first start";
}

}  // namespace

namespace {

TEST_F(DrivingScene, FirstRunGuideStepsThroughItsPagesAndCloses) {
  start();
  GameObject* guide = lh::find("UI/Tutorial(Clone)");
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->find("Start/Page1")->activeSelf());
  EXPECT_FALSE(guide->find("Start/Page2")->activeSelf());
  guide->find("Start/Page1/Shadow/Next")->getComponent<lh::Button>()->click();
  EXPECT_FALSE(guide->find("Start/Page1")->activeSelf());
  EXPECT_TRUE(guide->find("Start/Page2")->activeSelf());
  EXPECT_TRUE(state::Prefs::FirstRun());
  guide->find("Start/Page2/Shadow/Close")->getComponent<lh::Button>()->click();
  EXPECT_EQ(lh::find("UI/Tutorial(Clone)"), nullptr);
  EXPECT_FALSE(state::Prefs::FirstRun());
  // The store is not reopened, so the cleared FirstRun flag carries over to this second start.
  start();
  EXPECT_EQ(lh::find("UI/Tutorial(Clone)"), nullptr) << "a guide seen is not shown again";
}

TEST_F(DrivingScene, AGuideLeftOpenIsShownAgainAtTheNextStart) {
  start();
  lh::find("UI/Tutorial(Clone)/Start/Page1/Shadow/Next")->getComponent<lh::Button>()->click();
  start();  // the game was left (or killed) with the guide still open
  GameObject* guide = lh::find("UI/Tutorial(Clone)");
  ASSERT_NE(guide, nullptr);
  // The page reached is not remembered: the guide had been turned to page 2 and opens on page 1
  // again.
  EXPECT_TRUE(guide->find("Start/Page1")->activeSelf());
}

// The game is killed at a random moment while it saves again and again: every save it made is
// whole, the time and the position always from the same save.
void killWhileSaving(Init& init, const std::string& file, std::uint32_t seed) {
  // The counter lives in shared memory because fork gives the child its own copy of ordinary
  // variables. The parent can watch it during the saves and still read it once the child is dead.
  auto* saved =
      static_cast<std::atomic<int>*>(mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                                          MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(saved, MAP_FAILED);
  new (saved) std::atomic<int>(0);
  const std::int64_t noon = init.sky->ticks();
  const pid_t game = fork();
  if (game == 0) {
    // Opened in the child only; the parent opens the file after the child has ended.
    lh::PreferenceStore::openCurrent(file);
    // The loop has no exit, so the child never returns into the test runner; only the kill ends
    // it.
    for (int save = 1;; ++save) {
      // Time and position both carry the save's number, so a file mixing two saves shows two
      // different numbers.
      init.sky->ticks(noon + save);
      init.truck->transform().setPosition({float(save), 0, 0});
      init.SaveGame();
      // Raised only after SaveGame returns, so the counter never runs ahead of the finished saves.
      saved->store(save);
    }
  }
  std::mt19937 random(seed);
  // The seed repeats the drawn numbers, not the exact moment of the kill, which also depends on
  // how the two processes are scheduled.
  const int killAfter = std::uniform_int_distribution<int>(20, 200)(random);
  while (saved->load() < killAfter) usleep(std::uniform_int_distribution<int>(0, 50)(random));
  // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a save.
  kill(game, SIGKILL);
  // Waits until the child is really gone, so neither the counter nor the file can change while
  // they are read.
  waitpid(game, nullptr, 0);
  const int last = saved->load();
  munmap(saved, sizeof(std::atomic<int>));

  lh::PreferenceStore::openCurrent(file);
  const std::int64_t saveOfTime = state::Prefs::Time() - noon;
  // If the counter says 57, save 57 must be in the file. Save 58 may be there too, when the kill
  // fell between its write and the counter's update, but nothing later can be.
  EXPECT_GE(saveOfTime, last) << "a save that returned was lost";
  EXPECT_LE(saveOfTime, last + 1);
  EXPECT_EQ(state::Prefs::LastPosition().x, float(saveOfTime))
      << "time and position of different saves";
  // Moves the current store off the file before the caller deletes the folder.
  lh::PreferenceStore::openCurrent(":memory:");
}

TEST_F(DrivingScene, AGameKilledWhileSavingKeepsEachSaveWhole) {
  char folder[] = "/tmp/longhaul-save-XXXXXX";
  // mkdtemp writes the final name over the X characters, which is why folder is an array and not a
  // pointer to a literal.
  ASSERT_NE(mkdtemp(folder), nullptr);
  Init& init = start();
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A file of its own for each round, so saves left by an earlier round cannot meet the checks.
    const std::string file = std::string(folder) + "/prefs" + std::to_string(seed) + ".db";
    killWhileSaving(init, file, seed);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace lh::drive
