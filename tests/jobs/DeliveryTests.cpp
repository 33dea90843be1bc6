// Delivery on the real scene: a coupled rig at its destination, Leipzig, parked in the bay by
// hand or automatically, and the job-done panel that pays it.
#include "HeldJobScene.h"

#include "drive/Hitch.h"
#include "jobs/DeliverArea.h"
#include "jobs/JobFunctions.h"
#include "jobs/JobFunctionsLinks.h"
#include "jobs/ParkSpot.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"

namespace lh::jobs {

namespace {

using state::KoraTools;
using state::Prefs;

class Delivery : public testing::HeldJobScene {
 protected:
  void TearDown() override {
    // The links outlive a single test, and a callback set by one may hold references to that
    // test's locals, so they are cleared before the scene is taken down.
    JobFunctionsLinks::reset();
    HeldJobScene::TearDown();
  }
  void startAtDestination(float reward = 3000) {
    holdJob(true);
    // Set after holdJob() and before start(), so the scene comes up with the test's own reward in
    // the held job.
    Prefs::Job::Reward(reward);
    start();
    ASSERT_NE(bay(), nullptr) << "the route placed the bay at the destination";
  }
  // Looked up on each call, since the bay exists only while the job does; it gives null once the
  // job is paid.
  static lh::GameObject* bay() { return find("Areas/DeliverAreas/Leipzig/ParkSpot(Clone)"); }
  // The coupled rig with the trailer's centre `along` metres towards the bay's stop bar and
  // `across` to its side, turned `turn` degrees from the way a parked trailer points.
  static void placeRig(float along, float across, float turn) {
    const lh::Transform& spot = bay()->transform();
    // Only the spot's yaw is used, which keeps the rig level. The 180 is there because a parked
    // trailer points against the spot's own forward direction, so a turn of 0 is a correctly
    // parked one.
    const glm::quat heading =
        lh::math::fromEuler(0, lh::math::toEuler(spot.rotation()).y + 180 + turn, 0);
    // The offset is given in the bay's own axes, across as x and along as z, and then rotated into
    // the world.
    const glm::vec3 centre = spot.position() + spot.rotation() * glm::vec3(across, 0, along);
    const float kingPin = trailer()->find("Static/ConnectPoint")->transform().localPosition().z;
    lh::GameObject& rig = truck();
    rig.transform().setRotation(heading);
    // Measured after the rig has been turned, because the offset from the truck's origin to its
    // fifth wheel turns with it.
    const glm::vec3 fifthWheel = connectPoint(rig) - rig.transform().position();
    // Goes from the trailer's centre forward to its king pin, then back by the fifth wheel's
    // offset, so that the two coupling points meet. The height this gives is dropped on the next
    // line in favour of half a metre above the spot.
    glm::vec3 position = centre + heading * glm::vec3(0, 0, kingPin) - fifthWheel;
    position.y = spot.position().y + 0.5f;
    rig.transform().setPosition(position);
    ASSERT_TRUE(drive::hitchTrailer(rig, *trailer(), heading));
  }
  static JobFunctions& panel() { return *at<JobFunctions>("UI/JobDone"); }
};

TEST_F(Delivery, ArrivingWithTheTrailerAtTheDestinationAloneOffersAutomaticParking) {
  startAtDestination();
  lh::Collider* body = truck().find("Chassis/Body")->getComponent<lh::Collider>();
  ASSERT_TRUE(isTruckCollider(*body));
  struct Case {
    int job;
    bool coupled;
    const char* zone;
    bool offered;
  };
  for (const Case& c : {Case{7, true, "Leipzig", true}, Case{7, false, "Leipzig", false},
                        Case{7, true, "Berlin", false}, Case{0, true, "Leipzig", false}}) {
    // Each case starts with the offer hidden and the arrow showing, or the state left by the case
    // before could pass for this one's result.
    find("UI/Autopark")->setActive(false);
    find("Truck/Arrow")->setActive(true);
    Prefs::Job::JobID(c.job);
    Prefs::IsTrailerContacted(c.coupled);
    // The trigger is called directly with the truck's collider, so the outcome depends only on the
    // job, the coupling and the zone, not on where the rig stands.
    at<DeliverArea>(std::string("Areas/DeliverAreas/") + c.zone)->onTriggerEnter(*body);
    const std::string label =
        std::string(c.zone) + (c.coupled ? " coupled" : " alone") + (c.job ? "" : " without a job");
    EXPECT_EQ(shown("UI/Autopark"), c.offered) << label;
    EXPECT_EQ(shown("UI/Autopark/Bg/Button"), c.offered) << label;
    EXPECT_FALSE(find("Truck/Arrow")->activeSelf()) << label << ": the arrow goes in any zone";
  }
  lh::Collider* trailerBody = trailer()->find("BodyCollider")->getComponent<lh::Collider>();
  EXPECT_FALSE(isTruckCollider(*trailerBody));
  EXPECT_TRUE(isTrailerCollider(*trailerBody));
}

TEST_F(Delivery, ThePanelShowsTheWrongWayOrHowWellTheTrailerStands) {
  startAtDestination();
  // In the right place but facing backwards: the position alone must not finish the job.
  placeRig(0, 0, 180);
  frames(20);
  EXPECT_TRUE(shown("UI/Autopark/Bg/Wrong"));
  EXPECT_FALSE(shown("UI/Autopark/Bg/Slider"));
  EXPECT_EQ(Prefs::Job::JobID(), 7);

  // Six metres short of the stop bar but straight, which is good enough for a reading between 70
  // and 90 but not for the payout. The slider shows the same figure as a fraction, so 80 would
  // read as 0.8.
  placeRig(-6, 0, 0);
  frames(20);
  EXPECT_TRUE(shown("UI/Autopark/Bg/Slider"));
  EXPECT_FALSE(shown("UI/Autopark/Bg/Wrong"));
  ParkSpot& spot = *bay()->getComponent<ParkSpot>();
  EXPECT_GT(spot.perc, 70);
  EXPECT_LT(spot.perc, 90);
  EXPECT_NEAR(at<lh::Slider>("UI/Autopark/Bg/Slider")->value, spot.perc / 100, 1e-4);
  EXPECT_EQ(Prefs::Job::JobID(), 7) << "not yet parked well enough";
}

TEST_F(Delivery, ParkedWellByHandTheJobIsPaidWithTheParkBonusAndSaved) {
  startAtDestination();
  const float money = Prefs::Money();
  // Half a metre along, 0.3 m across and 3 degrees off still counts as parked well, so the job
  // finishes during these frames without any button.
  placeRig(0.5f, 0.3f, 3);
  frames(20);
  ASSERT_TRUE(shown("UI/JobDone"));
  // 3000 reward plus 100 for the parking. The experience follows the same split: 3000 / 6 = 500,
  // plus 100, gives 600, which is below the 1000 that level 1 asks for, so the level stays.
  EXPECT_FLOAT_EQ(Prefs::Money(), money + 3100);
  EXPECT_EQ(Prefs::Level(), 1);
  EXPECT_EQ(Prefs::Xp(), 600);
  EXPECT_EQ(Prefs::Job::JobID(), 0);
  EXPECT_FALSE(Prefs::IsTrailerContacted());
  EXPECT_EQ(Prefs::CompetedJobs(), 1);
  EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), 3100);
  EXPECT_GE(Prefs::DistanceDriven(), 180);
  EXPECT_LE(Prefs::DistanceDriven(), 199);
  EXPECT_EQ(bay(), nullptr) << "the bay goes with the job";
  EXPECT_EQ(find("NavigationPath"), nullptr);
  EXPECT_FALSE(shown("UI/Autopark"));
  EXPECT_EQ(text("UI/DashBoard/BottomBg/CurrentJob"), "");
  const std::string content = "UI/JobDone/Panel/Content/";
  EXPECT_EQ(text(content + "Reward"), KoraTools::MoneyStr(3000));
  EXPECT_EQ(text(content + "Park"), KoraTools::MoneyStr(100));
  EXPECT_EQ(text(content + "Damage"), KoraTools::MoneyStr(0));
  EXPECT_EQ(text(content + "Total"), KoraTools::MoneyStr(3100));
  EXPECT_EQ(text(content + "RewardXP"), KoraTools::NumberStr(500) + " XP");
  EXPECT_EQ(text(content + "ParkXP"), KoraTools::NumberStr(100) + " XP");
  EXPECT_EQ(text(content + "TotalXP"), KoraTools::NumberStr(600) + " XP");
  EXPECT_EQ(text("UI/JobDone/Panel/Top/Dist/Text"),
            std::to_string(Prefs::DistanceDriven()) + " KM");
  EXPECT_EQ(text("UI/JobDone/Panel/Top/Time/Text"), "0d 0h 0m") << "a job without a start time";
  EXPECT_TRUE(truck().find("Static")->activeSelf());

  frames(30);  // the game slows behind the panel once its first 0.35 s have passed
  EXPECT_FLOAT_EQ(lh::Time::timeScale(), 0.02f);
  EXPECT_FLOAT_EQ(lh::Time::fixedDeltaTime(), 0.0004f);

  find("UI/JobDone/Panel/Continue")->getComponent<lh::Button>()->click();
  // Releases the destroyed objects without running a frame, so the lookup below no longer finds
  // the trailer.
  lh::freeDestroyed();
  EXPECT_EQ(trailer(), nullptr) << "the delivered trailer goes";
  EXPECT_FALSE(shown("UI/JobDone"));
  frames(600);
  EXPECT_FLOAT_EQ(lh::Time::timeScale(), 1.0f) << "time eases back in as after the menu";
}

TEST_F(Delivery, AutomaticParkingPaysNoParkBonus) {
  startAtDestination();
  const float money = Prefs::Money();
  // Twelve metres aside and at a right angle, the rig can't pass as parked by hand, so the job is
  // still open when the button is clicked.
  placeRig(0, 12, 90);  // in the city's delivery zone, beside the bay
  frames(20);
  ASSERT_TRUE(shown("UI/Autopark/Bg/Button"));
  find("UI/Autopark/Bg/Button")->getComponent<lh::Button>()->click();
  ASSERT_TRUE(shown("UI/JobDone"));
  EXPECT_FLOAT_EQ(Prefs::Money(), money + 3000);
  EXPECT_EQ(Prefs::Xp(), 500);
  EXPECT_EQ(text("UI/JobDone/Panel/Content/Park"), "-");
  EXPECT_EQ(text("UI/JobDone/Panel/Content/ParkXP"), "-");
  EXPECT_EQ(text("UI/JobDone/Panel/Content/Total"), KoraTools::MoneyStr(3000));
  EXPECT_EQ(Prefs::Job::JobID(), 0);
  // The job id is already 0, so this second call must change neither the money nor the number of
  // finished jobs.
  panel().AutoPark(true);
  EXPECT_FLOAT_EQ(Prefs::Money(), money + 3000) << "a job is paid once";
  EXPECT_EQ(Prefs::CompetedJobs(), 1);
}

TEST_F(Delivery, TheRingCountsUpLevelByLevelToTheNewExperience) {
  Prefs::Level(1);
  Prefs::Xp(900);
  startAtDestination(6600);  // 100 + 6600 / 6 = 1200 experience
  Prefs::TrailerDamage(1);
  // False stands for parking by hand, so the 100 experience for parking is included in the 1200
  // gained.
  panel().AutoPark(false);
  // 900 + 1200 = 2100, and 1000 is taken off twice, leaving 100 at level 3. Using level 2's own
  // threshold of 1200 for the second step would have stopped at level 2 with 1100.
  EXPECT_EQ(Prefs::Level(), 3) << "two levels at once, both at level 1's threshold";
  EXPECT_EQ(Prefs::Xp(), 100);
  // The new level and experience are already stored, while the panel still shows the old ones as
  // the starting point of its count.
  EXPECT_EQ(text("UI/JobDone/Panel/Top/Lvl"), "Lvl 1");
  EXPECT_EQ(text("UI/JobDone/Panel/Top/XP"), "900 / 1000");
  frames(40);
  ASSERT_TRUE(panel().startAnimate);
  frames(600);  // ten real seconds
  EXPECT_FALSE(panel().startAnimate);
  EXPECT_EQ(text("UI/JobDone/Panel/Top/Lvl"), "Lvl 3");
  EXPECT_EQ(text("UI/JobDone/Panel/Top/XP"), "100 / 1400");
  // The ring should end at 100 / 1400, about 0.071; the tolerance lets it stop about a hundredth
  // of a turn away.
  EXPECT_NEAR(panel().ring->fillAmount, 100.0f / 1400, 0.011);
}

TEST_F(Delivery, TheDoubledRewardIsOfferedOnlyWithAVideoAndPaysTheTotalOnce) {
  auto rect = [&](const std::string& path) {
    return find("UI/JobDone/Panel/" + path)->getComponent<lh::RectTransform>();
  };
  startAtDestination();
  panel().AutoPark(true);
  EXPECT_FALSE(shown("UI/JobDone/Panel/Double")) << "no video to show: no offer";
  EXPECT_EQ(rect("Continue")->anchoredPosition.x, 0.0f) << "alone, in the middle";
  panel().Continue();

  std::string asked;
  // Stands in for a video watched to its end: it notes which kind was asked for and grants the
  // reward at once, within the click. It is set before the second job, since the offer depends on
  // a video being available.
  JobFunctionsLinks::current().showRewardedVideo = [&](const std::string& kind) {
    asked = kind;
    panel().DoubleReward();
  };
  lh::PreferenceStore::openCurrent(":memory:");
  // Written after the new store is opened, as a value set earlier would have stayed behind in the
  // old one.
  state::Prefs::FirstRun(false);
  startAtDestination();
  panel().AutoPark(true);
  // Read after the payout, so the differences checked below are the doubling alone.
  const float money = Prefs::Money(), earnt = Prefs::MoneyEarnt();
  lh::Button* offer = find("UI/JobDone/Panel/Double")->getComponent<lh::Button>();
  ASSERT_TRUE(shown("UI/JobDone/Panel/Double"));
  EXPECT_EQ(text("UI/JobDone/Panel/Double/Text"), "Double reward");
  // Compares Continue's left edge with the offer's right edge, each worked out as the position
  // plus or minus half the width.
  EXPECT_GE(rect("Continue")->anchoredPosition.x - rect("Continue")->sizeDelta.x / 2,
            rect("Double")->anchoredPosition.x + rect("Double")->sizeDelta.x / 2)
      << "beside the offer, not over it";
  offer->click();
  EXPECT_EQ(asked, "Double");
  EXPECT_FLOAT_EQ(Prefs::Money(), money + 3000);
  EXPECT_FLOAT_EQ(Prefs::MoneyEarnt(), earnt) << "the doubling is no earning";
  EXPECT_EQ(text("UI/JobDone/Panel/Double/Text"), "Doubled");
  EXPECT_FALSE(offer->interactable);
  EXPECT_EQ(text("UI/JobDone/Panel/Content/Total"), KoraTools::MoneyStr(6000));
  // The second click must not pay again: the balance stays 3000 above the one noted after the
  // payout.
  offer->click();
  EXPECT_FLOAT_EQ(Prefs::Money(), money + 3000) << "once only";
}

}  // namespace

}  // namespace lh::jobs
