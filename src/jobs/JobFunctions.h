#pragma once
// The job-done panel "UI/JobDone": completes the delivered job, pays it (reward, park bonus by
// hand only, the cargo's damage deducted), raises experience and levels, counts the statistics,
// saves, and shows the result with an animated experience ring while the game runs slowed
// behind it. It offers the reward doubled for a rewarded video and closes on "Continue".
// The payout itself is in JobFunctions.cpp, the ring in JobFunctionsRing.cpp.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class Text;
class UiImage;
}  // namespace lh

namespace lh::jobs {

struct Payout;

class JobFunctions : public lh::Component {
 public:
  lh::Ref<lh::UiImage> ring;  // "Panel/Top/Logo/Ring"
  lh::Ref<lh::Text> xpText;   // "Panel/Top/XP"
  float xp = 0;               // experience after the payout
  float xp2lvl = 0;           // experience needed for the next level after the payout
  float lastRealTime = 0;
  float time = 0;
  bool startAnimate = false;
  int lvlRaised = 0;    // level-ups still to be shown by the ring
  int xpToLevelUp = 0;  // threshold shown for the level being animated
  int lvlBefore = 0;    // level being shown
  int xpBefore = 0;     // experience figure being shown
  bool isProfileImgSet = false;
  float totalRew = 0;  // money total of the last payout
  bool doubled = false;

  // Completes the held job and shows the panel; `isAutoPark` pays no park bonus.
  void AutoPark(bool isAutoPark);
  lh::Routine TimeStop();
  // Closes the panel: the delivered trailer goes and the game resumes as from the menu.
  void Continue();
  // Asks for a rewarded video of kind "Double".
  void Double();
  // The video's reward: the last payout's money once more.
  void DoubleReward();
  void SocialKora();

  void awake() override;
  void update() override;

 private:
  void bindButtons();
  void completeJob();
  void showPayout(const Payout& payout, bool isAutoPark, int distance);
  void raiseExperience(float experience);
  void countStatistics(const Payout& payout, int distance);
  void showCityJobs();
  void offerDouble();
  void placeContinue(bool besideOffer);
  void animateLevelUp();
  void animateFinalFill();
  void setXpText(float shown, float threshold);

  float continueX_ = 0;  // Continue's place beside the doubled-reward offer, as laid out
};

}  // namespace lh::jobs
