#pragma once
// The controller of the driving scene, on the main camera next to the Camera and the
// VehicleCamera. It builds the drive from the saved state (truck, accessories, the held job's
// trailer, the time of day, map regions, settings), fades the scene in, plays the engine-start
// introduction, hands the camera over, and saves the drive when the app pauses, resumes or quits.
// Route navigation and lighting are further duties of the same class (InitNavigation.cpp,
// InitLighting.cpp); the introduction is in InitIntro.cpp and the trailer in InitTrailer.cpp.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"
#include "state/NavPercentageText.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace lh {
class GameObject;
class UiImage;
class PostEffects;
class SkyCycle;
class Text;
class VehicleCamera;
class VehicleController;
}  // namespace lh

namespace lh::drive {

class Init : public lh::Component {
 public:
  // One route segment's progress, saved as text in NavPercentage of Prefs.
  using NavPercentage = state::NavProgressRecord;

  // ---- set on the scene object ----
  bool setMobileButtons = false;
  bool RememberPosition = true;

  // ---- the drive ----
  lh::Ref<lh::SkyCycle> sky;
  lh::Ref<lh::VehicleCamera> vcc;
  lh::Ref<lh::GameObject> truck;
  lh::Ref<lh::GameObject> trailer;
  bool isTrailer = false;
  bool startAnimate = false;
  bool isEngineStarted = false;
  bool isCamActivated = false;
  bool isMapSet = false;
  bool isLoaded = false;
  float clor = 1;
  lh::Ref<lh::GameObject> Transition;
  glm::vec3 animateTo{0};
  float t = 10;
  lh::MaterialHandle interior, wheel;

  // ---- route progress ----
  lh::Ref<lh::Text> KMLeft, KMLeftInside;
  lh::Ref<lh::UiImage> NavPercImage;
  bool isInside = false;
  std::string savedPercentage;
  std::vector<NavPercentage> navperc;
  lh::Ref<lh::GameObject> _navPath;
  bool _calculatePerc = false;
  float _percTotatlKm = 0;
  float _navPercTotalLength = 0;
  float _navPercFinishedLength = 0;
  float _navYuzde = 0;

  // ---- lighting and post effects ----
  lh::Ref<lh::PostEffects> behaviour;
  bool isColorGradingOn = false, isBloomOn = false;
  float exposure = 0;
  bool daySet = false, nightSet = false;
  bool isEnabled = true;
  bool isInterior = true;
  float lerp = 0;
  float shortWait = 1;

  // ---- operations other parts call ----
  void SpawnTrailer();
  void SetNavigation(bool instantiate, bool setActive);
  void FinishJob();
  void SetNavArrows(lh::GameObject& piece, bool isStraight);
  void SetTruck();
  void SetUpgrade();
  void StartEngine();
  void SaveGame();
  void SetResolution(float res);
  void _setPostEffects();
  void UpdateReflectionIntensity();
  void RenderCubeMap();
  void LoadSettings();
  void SetStartAnim();

  // The vehicle controller of the driven truck (null before the truck exists).
  lh::VehicleController* vehicle() const;
  // The controller of the running driving scene (on the main camera), or null.
  static Init* current();

  void awake() override;
  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

 private:
  // Shows the kilometres-left pill only while it has kilometres to show.
  void showKmPill();
  void greetFirstRun();
  // A saved truck that no longer exists (a renamed or removed model) becomes the default one.
  void fallBackFromUnknownTruck();
  void createTruck();
  void placeTruck();
  void restoreCoupledTrailer(lh::GameObject& trailerObject);
  lh::Routine hitchWhenBodiesExist();
  void waitTrailerAtPickup(lh::GameObject& trailerObject);
  void showMapRegions();
  void hideMapRegions();
  void firstFrameSteps();
  void fadeIn();
  void introduction();
  void flyToDrivingPosition(float dt);
  void OnConsentInfoUpdated(bool hasError, const std::string& error);
  void LoadAds();
  void handOverCamera();
  lh::Routine showAfter(lh::Ref<lh::GameObject> piece, float seconds);
  lh::Routine engineShake();
  lh::Routine _UpdateReflectionIntensity();
  lh::Routine renderCubeMapFaces();
  void renderCubeMapFace(int face);
  lh::Routine lengthRoutine();
  lh::Routine progressRoutine();
  void measureProgress();
  lh::Routine flipArrowsLater(lh::Ref<lh::GameObject> generator);

  bool hitchPending_ = false;  // a coupled trailer restored at creation waits for the first frame
  float cubeMapDay_ = -1;      // the sky's day factor when the reflections were last rendered
};

}  // namespace lh::drive
