#pragma once
// The held job's route and how much of it the truck has covered, a part of the driving scene's
// controller Init: the route assembled from the pieces of the resource "Navigation", shown once
// the trailer is coupled, and measured every 3 seconds of game time for the remaining-distance
// label and the progress ring. Its routines run on the controller.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "state/NavPercentageText.h"

#include <string>
#include <vector>

namespace lh {
class GameObject;
class Text;
class UiImage;
}  // namespace lh

namespace lh::drive {

class Init;

class RouteProgress {
 public:
  // One route segment's progress, saved as text in NavPercentage of Prefs.
  using NavPercentage = state::NavProgressRecord;

  explicit RouteProgress(Init& owner) : owner_(owner) {}

  lh::Ref<lh::Text> KMLeft, KMLeftInside;
  lh::Ref<lh::UiImage> NavPercImage;
  bool isInside = false;  // the cab camera is active: the label inside the cab is written
  std::string savedPercentage;
  std::vector<NavPercentage> navperc;
  lh::Ref<lh::GameObject> _navPath;
  bool _calculatePerc = false;
  float _percTotatlKm = 0;
  float _navPercTotalLength = 0;
  float _navPercFinishedLength = 0;
  float _navYuzde = 0;  // covered share of the route in percent

  // At creation: the saved records and the dashboard's labels and ring.
  void restore();
  void SetNavigation(bool instantiate, bool setActive);
  void FinishJob();
  void SetNavArrows(lh::GameObject& piece, bool isStraight);
  // The records as NavPercentage of Prefs stores them.
  std::string savedText() const;
  // Shows the kilometres-left pill only while it has kilometres to show.
  void showKmPill();

 private:
  lh::Routine lengthRoutine();
  lh::Routine progressRoutine();
  void measureProgress();
  lh::Routine flipArrowsLater(lh::Ref<lh::GameObject> generator);

  Init& owner_;
};

}  // namespace lh::drive
