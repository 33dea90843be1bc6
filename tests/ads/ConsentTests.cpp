// The sponsor-clip question in the real drive: a yes offers clips, a "no thanks" offers only the
// paid ways, and a changed answer takes effect at once.
#include "AdsRig.h"
#include "drive/AdConsent.h"
#include "truck/controls/DashboardButtons.h"

namespace adsrig {
namespace {

class ConsentAnswer : public MainScene, public ::testing::WithParamInterface<bool> {
 protected:
  // Whether the roadside refuel offers a clip beside the payment.
  void expectOffers(bool clips) {
    EXPECT_EQ(shown("Assets/Ads/RewardedVideo"), clips);
    EXPECT_EQ(lh::truck::ControlsLinks::current().showRewardedVideo.isSet(), clips);
    find("UI/DashBoard")->getComponent<lh::truck::DashboardButtons>()->OnClick("FuelRunOut");
    EXPECT_EQ(shown("UI/RepairGas/Bg/Watch"), clips);
    EXPECT_TRUE(pressable("UI/RepairGas/Bg/Pay")) << "the paid way is always there";
    press("UI/RepairGas/Bg/Close");
    EXPECT_FALSE(shown("UI/RepairGas"));
  }
};

TEST_P(ConsentAnswer, DecidesTheOffersAndCanBeChanged) {
  const bool yes = GetParam();
  answerConsent(yes);
  EXPECT_EQ(lh::drive::sponsorClipsAllowed(), yes);
  expectOffers(yes);

  bool heard = !yes;
  lh::drive::askAdConsentAgain([&](bool allowed) { heard = allowed; });
  ASSERT_TRUE(shown("UI/Consent/Panel")) << "the same question is put again";
  answerConsent(!yes);
  EXPECT_EQ(heard, !yes);
  expectOffers(!yes);
  if (!yes) {
    EXPECT_TRUE(advertReady()) << "clips switched on again load at once";
  }
}

INSTANTIATE_TEST_SUITE_P(YesAndNo, ConsentAnswer, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Yes" : "NoThanks"; });

TEST_F(MainScene, TheQuestionIsAskedOnceAndTheAnswerKept) {
  answerConsent(false);
  lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
  lh::scenes::load("Main");
  frames(10);
  EXPECT_FALSE(shown("UI/Consent/Panel")) << "answered once, not asked again";
  EXPECT_FALSE(shown("Assets/Ads/RewardedVideo"));
}

}  // namespace
}  // namespace adsrig
