#pragma once
// The vehicle physics controller of a truck (and of the computer-driven traffic): engine, gears,
// throttle, brake and steering inputs, speed, revolutions, lamps and fuel consumption, on our own
// raycast wheel model. The truck object carries a Rigidbody (and its colliders), this component,
// its wheels as VehicleWheel children and optionally a "COM" child marking the centre of mass.
//
// Frame order: inputs are written during update (on-screen controls, keyboard, traffic AI);
// every fixed step the controller turns them into wheel forces before the physics step.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/Powertrain.h"

namespace lh {

class AudioSource;
class Rigidbody;
class VehicleTrailer;
class VehicleWheel;

class VehicleController : public Component {
 public:
  // ---- state the game reads ----
  float speed = 0.0f;      // km/h, not negative
  float engineRPM = 0.0f;  // revolutions per minute
  int currentGear = 0;     // 0-based forward gear; 0 in reverse too
  int totalGears = 7;      // forward gears (set from gearRatios)
  bool changingGear = false;
  int direction = 1;  // 1 forward, -1 reverse
  bool engineRunning = false;
  float fuelInput = 1.0f;  // fuel feed 0..1; multiplies the engine's revolutions and torque
  float istantConsumption = 0.0f;
  float currentConsumption = 0.0f;

  // ---- inputs ----
  float gasInput = 0.0f;    // 0..1
  float brakeInput = 0.0f;  // 0..1
  float steerInput = 0.0f;  // -1 (left) .. 1 (right)
  float handbrakeInput = 0.0f;
  bool canControl = true;     // false: the player's inputs are ignored (throttle closed)
  bool AIController = false;  // driven by the computer (traffic): never announced to the dashboard
  bool semiAutomaticGear = false;  // forward gears change by themselves, the player picks D or R
  bool automaticGear = true;       // false: manual gears (changeGear from the gear buttons only)
  bool lowBeamHeadLightsOn = false;
  bool highBeamHeadLightsOn = false;
  bool isCCOn = false;
  bool isInterior = false;  // the cab view is active: the engine sounds from inside
  float maxspeed = 110.0f;  // km/h; the governor holds the truck here
  float maxReverseSpeed = 20.0f;

  // ---- fuel consumption figures ----
  float fuelConsumptionSpeed = 130.0f;
  float fuelConsumptionAtCostantSpeed = 4.3f;
  float secondsToCover100Km = 2769.0f;

  // ---- engine and gearbox ----
  // Engine, coupling and driveline; content names its fields idleRPM, maxRPM, launchRPM,
  // engineInertia, engineTorqueCurve, engineBrakeTorque, torqueMultiplication and
  // drivetrainEfficiency.
  PowertrainDesign powertrain;
  // Seven of a twelve-speed truck box (the dashboard names them D2 .. D12) and its reverse.
  std::vector<float> gearRatios{11.73f, 5.54f, 4.35f, 2.70f, 1.63f, 1.27f, 1.00f};
  float reverseGearRatio = 12.0f;
  float finalDriveRatio = 2.85f;
  float gearShiftingDelay = 0.4f;  // seconds with the clutch open
  float upshiftRPM = 1900.0f;      // at full throttle; lower with less
  float downshiftRPM = 1050.0f;

  // ---- brakes, steering, body ----
  // Full pedal gives each wheel a brake force of this share of its load (0.6: 5.9 m/s^2 at most);
  // brakeTorque is the most one brake can give.
  float brakeForcePerLoad = 0.6f;
  float brakeTorque = 30000.0f;  // N m per wheel (a twin-tyre wheel end)
  float handbrakeTorque = 40000.0f;
  float steerAngle = 36.0f;                   // lock in degrees at a standstill
  float highSpeedSteerAngle = 7.0f;           // lock at highSpeedSteerAngleAtSpeed and above
  float highSpeedSteerAngleAtSpeed = 100.0f;  // km/h
  float steerSpeed = 80.0f;                   // degrees per second the front wheels turn
  // Air resistance of the truck (with a trailer: of the rig's front; the trailer adds its own).
  float frontalArea = 9.5f;  // m^2
  float dragCoefficient = 0.55f;
  float engineSoundVolume = 0.8f;
  bool engineSound = true;  // traffic may go without

  // ---- operations ----
  // The gear change routine, started by name ("ChangingGear"): the clutch opens for
  // gearShiftingDelay, then the gear is in. -1 selects reverse (gear index 0, direction -1).
  Routine ChangingGear(int gear);
  // Stops a change under way and starts ChangingGear(gear).
  void changeGear(int gear);
  // Engine switch: stops a running engine (fuel feed 0, stop sound) or starts the start
  // sequence (start sound unless rewarded; after 1 s running with fuel 1; over after 2 s).
  // Does nothing while a start is under way.
  void KillOrStartEngine(bool isRewarded);
  // Starts the engine unless it runs or is starting already: a start never stops it.
  void StartEngine(bool isRewarded);
  bool engineStarting() const { return starting_; }

  // The body and world the controller drives (null handle / nullptr before the first step).
  BodyId body() const;
  PhysicsWorld* world() const;
  // Rebuilds the wheel list (after wheels were added or removed).
  void refreshWheels();
  const std::vector<Ref<VehicleWheel>>& wheels() const { return wheels_; }
  // True while the wheels pin the truck to the ground (stopped, throttle closed or braking).
  bool holding() const { return holding_; }
  // The brake pedal as the last physics step applied it (the trailer's brakes follow it).
  float appliedBrake() const { return brakeNow_; }
  // Forward speed in m/s, negative when rolling backwards.
  float forwardSpeed() const { return forwardSpeed_; }
  // Degrees the front wheels are turned now (positive to the right), as the steering has
  // caught up with steerInput.
  float steerAngleNow() const { return steerAngleNow_; }
  // The trailer hitched to this truck, if any.
  VehicleTrailer* trailer() const;
  void trailer(VehicleTrailer* value);

  // The source that plays the start and stop sounds (null before start or without sound).
  AudioSource* engineSwitchSound() const;

  // The game's dashboard adopts the player's truck through this (set by the game; traffic is
  // never announced).
  static std::function<void(VehicleController&)>& playerVehicleEnabled();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  struct Pedals {
    float throttle = 0.0f;
    float brake = 0.0f;
  };
  Routine startSequence(bool isRewarded, std::uint64_t token);
  void readKeyboard();
  Pedals pedals() const;
  void automaticGearbox(const Pedals& pedals);
  float gearRatio() const;
  float drivelineRPM() const;
  void updateSteering(float dt);
  void driveWheels(PhysicsWorld& world, BodyId body, const Pedals& pedals,
                   const PowertrainOutput& power, float dt);
  void applyDrag(PhysicsWorld& world, BodyId body);
  void makeSounds();
  void updateSounds();
  void playSwitch(const char* clip, float volume);
  bool cabViewChosen() const;
  bool cabViewFallback() const;

  Ref<Rigidbody> rigidbody_;
  Ref<VehicleTrailer> trailer_;
  std::vector<Ref<VehicleWheel>> wheels_;
  Powertrain powertrain_;
  float steerAngleNow_ = 0.0f;
  float forwardSpeed_ = 0.0f;
  float throttleNow_ = 0.0f;  // after the governor, for the sound's load
  bool holding_ = false;
  float brakeNow_ = 0.0f;
  double lastGearChange_ = -10.0;
  float reverseRequest_ = 0.0f;  // seconds the pedal has asked for the other direction
  std::uint64_t gearChangeId_ = 0;
  std::uint64_t startToken_ = 0;
  bool starting_ = false;
  Ref<AudioSource> idleSound_, loadSound_, switchSound_;
};

}  // namespace lh
