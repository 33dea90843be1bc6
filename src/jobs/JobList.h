#pragma once
// The job board, on "UI/SettingsPanel/Navigation": the cargo jobs of the city the truck stands
// in, drawn from the city's destination table and the garage's trailers, the rows that show
// them, the accept rules, the current-job page with its small route map, cancelling for a
// penalty, and the current-job line of the dashboard. The menu runs at time scale 0, so the
// board's waits count real time.
//
// One class over several files by duty: JobList.cpp (lifecycle, list page, selection, the
// tractor icon), JobListRows.cpp (rows), JobListAccept.cpp (accepting and cancelling),
// JobListCurrent.cpp (the current-job page); the offers themselves are drawn in JobOffers.cpp.
#include "garage/TruckList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec3.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lh {
class GameObject;
class SplineFollower;
}  // namespace lh

namespace lh::menus {
class OrbitMap;
}

namespace lh::jobs {

class JobList : public lh::Component {
 public:
  // One job offer; an accepted one is copied into Prefs.Job.
  struct Job {
    std::string Name;  // the trailer the job needs (its bought flag's key)
    int JobID = 0;     // 1-based position in the offer list; 0 is never an offer
    int RequiredLevel = 0;
    std::string From;
    std::string To;
    float Reward = 0;
    int Km = 0;
    std::string Load;                 // left empty by the offers
    lh::TextureHandle TrailerSprite;  // the trailer's card picture (null without a renderer)
  };

  std::vector<Job> jobs;
  std::vector<garage::TruckList::Truck> trailers;
  lh::Ref<lh::GameObject> sampleJob;  // the row template
  int wfs = 3;                        // seconds left on the refresh block
  int refreshedTime = 0;              // 0: the next refresh is not blocked
  bool canRefresh = true;
  std::string city;
  int lastJobID = 0;
  lh::Ref<lh::SplineFollower> sc;  // moves the map's tractor icon
  float pos = 0;                   // the icon's relative position on its spline
  lh::Ref<menus::OrbitMap> orbitNav;
  lh::Ref<lh::GameObject> tractor;
  glm::vec3 tracPos{0}, newTracPos{0};
  bool isDirectionCorrect = false;
  bool _update = false;

  // Opens the list page and builds the list when it is new or the city changed.
  void SetList();
  // Draws new offers for CurrentCity and builds their rows.
  void RefreshList();
  // Selects an offer: highlights its row, shows its route on the map, arms the accept button.
  void ShowJob(int JobID);
  void CancelSelection();
  // The offer with that JobID, or none.
  const Job* GetJobByID(int ID) const;
  // Accepts the offer (after a confirmation unless `sure`), or says why it may not be taken;
  // `isRewarded` takes it without the level and trailer checks.
  void GetJob(int JobID, bool sure, bool isRewarded);
  // Cancels the held job for a fifth of its reward.
  void CancelJob();
  // Asks for a rewarded video that unlocks the last refused offer once.
  void WatchAd();
  // false: the video's reward arrived, offer it; true: take the offer now.
  void GetJobFromAd(bool getJobNow);
  // Rebuilds the current-job page, the map and the dashboard's job line.
  void SetCurrentJobMenu();
  // Shows the current-job page in place of the list (the menu opens on it) and rebuilds it.
  void showCurrentJobPage();
  // Timed routines: a wait of `delay` real seconds; one second of the refresh block's countdown.
  lh::Routine WaitForRealTime(float delay);
  lh::Routine SetBlock();

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDestroy() override;

 private:
  void findTractor();

  // Rows (JobListRows.cpp).
  void destroyRows();
  void buildRows();
  void fillRow(lh::GameObject& row, const Job& offer, int level);
  void highlightRows(int JobID);
  lh::TextureHandle cardPicture(const std::string& model);

  // The map (JobListCurrent.cpp).
  void showRoutesBetween(const std::string& from, const std::string& to);
  void showDestinationPin(const std::string& to);
  void aimMapBetween(const std::string& from, const std::string& to);
  void showHeldJob();
  void showNoJob();
  void previewRoute(const std::string& from, const std::string& to);
  lh::Routine driveTractorAlongRoute();

  // Accepting (JobListAccept.cpp).
  void askToConfirm(int JobID);
  void refuse(const Job& offer);
  void takeOffer(const Job& offer);
  void bindControls();
  void setJobPointShown(bool shown);

  // The trailers of the garage's TruckList at "Garage/Garage" beside the board.
  std::vector<garage::TruckList::Truck> garageTrailers() const;
  lh::GameObject* at(const std::string& path) const;
  void shownAt(const std::string& path, bool shown) const;
  void textAt(const std::string& path, const std::string& text) const;

  std::map<std::string, lh::TextureHandle> pictures_;  // card pictures by trailer model
};

// The board's object in the driving scene.
inline constexpr const char* kJobBoard = "UI/SettingsPanel/Navigation";

}  // namespace lh::jobs
