#pragma once
// The cab buttons on "UI/DashBoard": headlights, indicators and hazard lights, manual gears,
// drive/reverse, the engine switches, the camera change, wipers, the panel of extra buttons,
// quitting, cruise control and the road-assistance repair and fuel calls of a wrecked or empty
// truck. Every button calls OnClick with its action name (see CabButton).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class AudioSource;
class GameObject;
class Scene;
class UiImage;
class VehicleController;
}  // namespace lh

namespace lh::truck {

class MobileButtons;

class DashboardButtons : public lh::Component {
 public:
  lh::Ref<lh::VehicleController> carController;
  lh::Ref<lh::GameObject> trailer;
  lh::Ref<lh::UiImage> Headlights;
  lh::Ref<lh::UiImage> leftIndicator, rightIndicator;
  lh::Ref<lh::UiImage> leftIndicatorButton, rightIndicatorButton;
  lh::Ref<lh::UiImage> hazardButton;
  lh::Ref<lh::UiImage> wiperButton;
  lh::Ref<lh::GameObject> truckLeftIndicator, truckRightIndicator;
  lh::Ref<lh::GameObject> trailerLeftIndicator, trailerRightIndicator;
  bool gearReverse = false;
  int currentCam = 1;
  lh::Ref<lh::AudioSource> stick;
  int wipers = 0;
  bool otherButtons = false;
  bool isWreckOrFuelOut = false;
  float ccSpeed = 0;
  float shortWait = 0.5f;  // seconds of game time
  float longWait = 3.0f;   // seconds of game time
  std::string signal;
  int signalTime = 0;
  bool blinking = false;
  // What the open service dialog charges, without the service fee: fuel and repair.
  int cost = 0;
  int cost2 = 0;

  // Binds to the driven truck, its indicator lamps and stalk sound, and the coupled trailer.
  void SetButtons();
  // Runs the action of the button with this name; unknown names do nothing.
  void OnClick(const std::string& button);
  // Whether OnClick has an action of this name (a button naming anything else does nothing).
  static bool handles(const std::string& button);
  void SignalClick(const std::string& direction);
  lh::Routine LightBlinking(float blinkingTiming);
  // Shows one phase of the stored signal (the direction argument is not used).
  void Signal(const std::string& direction, bool isOn);
  // Disengages cruise control; `warn` flashes the button red even when it was off.
  void CancelCC(bool warn);
  // The cruise-control regulation every longWait, and the end of the red flash.
  lh::Routine CheckCC();
  lh::Routine _CancelCC();
  // Road assistance: refuels (repairs) the truck, starts its engine and charges `cost` (`cost2`)
  // plus the service fee unless a rewarded video paid for it.
  void GasService(bool isRewarded, int cost);
  void RepairService(bool isRewarded, int cost2);

  static constexpr int kServiceFee = 500;

  // The camera button's caption: the view's number of `count` ("2/3"; view 0 shows as count).
  void setCameraLabel(int view, int count);

  void start() override;
  void update() override;

 private:
  using Action = void (DashboardButtons::*)();
  static Action actionFor(const std::string& button);

  void playClick();
  // One step of the headlight cycle: off, dipped, main beam, off.
  void cycleHeadlights();
  int headlightStage() const;
  void leftIndicatorClick();
  void rightIndicatorClick();
  void hazardClick();
  void cruiseControl();
  void engageCruiseControl();
  void offerRepair();
  void offerFuel();
  void connectTrailer();
  void startServicedEngine(bool isRewarded);
  MobileButtons* mobileButtons() const;
  lh::UiImage* ccImage() const;
  bool underPlayerControl() const;
  void headlight();
  // Turns the headlights to the stage the player last chose (kept across restarts).
  void restoreHeadlights();
  void gearDown();
  void gearUp();
  void driveOrReverse();
  void reverseLamps(bool on);
  void reverseSound(bool on);
  void startStop();
  void startEngine();
  void nextCamera();
  void wiper();
  void toggleOtherButtons();
  void quit();
  void findButtonsElsewhere();
  void desktopKeys();
  void lampSide(lh::UiImage* lamp, lh::GameObject* truckLamp, lh::GameObject* trailerLamp,
                bool isOn);
  lh::GameObject* truck() const;
};

}  // namespace lh::truck
