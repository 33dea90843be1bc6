#pragma once
// The controller of the driving scene, on the main camera next to the Camera and the
// VehicleCamera. It builds the drive from the saved state (truck, accessories, the held job's
// trailer, the time of day, map regions, settings), fades the scene in, plays the engine-start
// introduction, hands the camera over, and saves the drive when the app pauses, resumes or quits.
// It hands route progress to its RouteProgress and the picture's lighting to its DriveLighting,
// and keeps the operations other parts call on it; the introduction is in InitIntro.cpp and the
// trailer in InitTrailer.cpp.
#include "drive/DriveLighting.h"
#include "drive/RouteProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace lh {
class GameObject;
class SkyCycle;
class VehicleCamera;
class VehicleController;
}  // namespace lh

namespace lh::drive {

class Init : public lh::Component {
 public:
  using NavPercentage = RouteProgress::NavPercentage;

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

  // ---- the parts it hands its duties to (their routines run on it) ----
  RouteProgress progress{*this};
  DriveLighting lighting{*this};

  // ---- operations other parts call ----
  void SpawnTrailer();
  void SetNavigation(bool instantiate, bool setActive) {
    progress.SetNavigation(instantiate, setActive);
  }
  void FinishJob() { progress.FinishJob(); }
  void SetNavArrows(lh::GameObject& piece, bool isStraight) {
    progress.SetNavArrows(piece, isStraight);
  }
  void SetTruck();
  void SetUpgrade();
  void StartEngine();
  void SaveGame();
  void SetResolution(float res) { lighting.SetResolution(res); }
  void _setPostEffects() { lighting._setPostEffects(); }
  void UpdateReflectionIntensity() { lighting.UpdateReflectionIntensity(); }
  void RenderCubeMap() { lighting.RenderCubeMap(); }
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

  bool hitchPending_ = false;  // a coupled trailer restored at creation waits for the first frame
};

}  // namespace lh::drive
