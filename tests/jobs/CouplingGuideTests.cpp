// The coupling help on the real scene: near the job's trailer the guide tells the fifth wheel's
// distance and angle from the king pin, and the arrow points at the king pin.
#include "HeldJobScene.h"

#include "jobs/CouplingGuide.h"
#include "platform/core/Behaviours.h"
#include "platform/ui/Text.h"
#include "truck/controls/DashboardButtons.h"

namespace lh::jobs {

namespace {

TEST(CouplingGuideText, EachFigureTurnsGreenOnceItIsGoodEnoughToCouple) {
  struct Case {
    float distance, angle;
    const char* text;
  };
  const Case cases[] = {
      {12.34f, 3,
       "<color=#FFFFFF>King pin 12.3 m</color>\r\n<color=#4CFF4C>Angle 3\xC2\xB0</color>"},
      {1.5f, -42,
       "<color=#4CFF4C>King pin 1.5 m</color>\r\n<color=#FFFFFF>Angle 42\xC2\xB0</color>"},
      {0.2f, 29.6f,
       "<color=#4CFF4C>King pin 0.2 m</color>\r\n<color=#4CFF4C>Angle 30\xC2\xB0</color>"},
  };
  for (const Case& c : cases) EXPECT_EQ(CouplingGuide::guideText(c.distance, c.angle), c.text);
}

class CouplingHelp : public testing::HeldJobScene {};

TEST_F(CouplingHelp, ShowsNearTheWaitingTrailerAndGoesOnceCoupled) {
  holdJob(false);
  start();
  // A first drive starts on the road out of town: stand where a player collecting the trailer
  // does, on the pickup's truck spot.
  const lh::GameObject* truckSpot =
      find("Areas/SpawnPoints/" + state::Prefs::Job::From() + "/TruckSpawn");
  ASSERT_NE(truckSpot, nullptr);
  truck().transform().setPositionAndRotation(truckSpot->transform().position(),
                                             truckSpot->transform().rotation());
  frames(2);
  ASSERT_TRUE(find("UI/CouplingGuide/Panel")->activeInHierarchy())
      << "the truck spot is within the guide's reach of the trailer";
  const std::string text = at<lh::Text>("UI/CouplingGuide/Panel/Text")->text;
  EXPECT_NE(text.find("King pin 22."), std::string::npos) << text;
  lh::GameObject* arrow = find("Truck/Arrow");
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(arrow->getComponent<lh::LookAtTarget>()->target.get(),
            trailer()->find("Static/ConnectPoint"))
      << "the arrow points at the king pin";

  lh::GameObject& rig = truck();
  const glm::vec3 spot = rig.transform().position();
  rig.transform().setPosition(spot + glm::vec3(200, 0, 0));
  frames(2);
  EXPECT_FALSE(find("UI/CouplingGuide/Panel")->activeSelf()) << "far from the trailer";

  // Back under the king pin and coupled: nothing left to guide.
  rig.transform().setPositionAndRotation(spot, trailer()->transform().rotation());
  const glm::vec3 gap = connectPoint(*trailer()) - connectPoint(rig);
  rig.transform().setPosition(spot + glm::vec3(gap.x, 0, gap.z));
  at<truck::DashboardButtons>("UI/DashBoard")->OnClick("ConnectTrailer");
  ASSERT_TRUE(state::Prefs::IsTrailerContacted());
  frames(2);
  EXPECT_FALSE(find("UI/CouplingGuide/Panel")->activeSelf());
  EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace

}  // namespace lh::jobs
