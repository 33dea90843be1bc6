/*
 * Drives a truck's rigid body from pedal, steering and gear input. In the physics step,
 * fixedUpdate measures the speed, turns the pedals into throttle and brake, lets the gearbox ask
 * for a change, steps the powertrain and hands its torque to the wheels. That order matters: the
 * limiter and gearbox need the new speed, and the standstill hold needs the new axle torque.
 * Engine starts and gear changes are timed routines that report back through member flags, which
 * the physics step reads. The frame update handles the keyboard, fuel figures and sounds.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/vehicle/VehicleMath.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "platform/vehicle/VehicleWheel.h"

namespace lh {

namespace {

// One rad/s is about 9.55 rpm.
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265f);
constexpr float kHoldSpeed = 0.3f;     // m/s below which a stopped truck is pinned
constexpr float kReleaseSpeed = 1.5f;  // m/s above which a pinned truck has slid loose

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// One hook shared by all controllers, returned by reference so that callers can assign it. It is
// empty until then, and onEnable tests it first because calling an empty std::function throws.
std::function<void(VehicleController&)>& VehicleController::playerVehicleEnabled() {
  static std::function<void(VehicleController&)> hook;
  return hook;
}

// ---- lifecycle ----

void VehicleController::awake() {
  rigidbody_ = gameObject().getComponent<Rigidbody>();
  totalGears = std::max(1, int(gearRatios.size()));
  currentGear = std::clamp(currentGear, 0, totalGears - 1);
  // The centre of mass is authored as a "COM" child; the body is made at the next physics step.
  if (GameObject* com = gameObject().find("COM"); com && rigidbody_) {
    // The child's world position is converted to the truck's own frame, so the result does not
    // depend on where the truck stands.
    rigidbody_->centerOfMass = transform().inverseTransformPoint(com->transform().position());
  }
}

void VehicleController::onEnable() {
  if (!AIController && playerVehicleEnabled()) playerVehicleEnabled()(*this);
}

void VehicleController::onDisable() {
  // Stopped routines leave their flags as they were; a hidden truck starts afresh.
  changingGear = false;
  starting_ = false;
}

void VehicleController::start() {
  refreshWheels();
  if (engineSound) makeSounds();
}

void VehicleController::refreshWheels() {
  wheels_.clear();
  for (VehicleWheel* wheel : gameObject().getComponentsInChildren<VehicleWheel>()) {
    // Wheels that belong to another rigid body below this object are left out, since this
    // controller applies wheel forces to its own body.
    if (wheel->gameObject().getComponentInParent<Rigidbody>() != rigidbody_.get()) continue;
    if (!wheel->carController) wheel->carController = this;
    wheels_.emplace_back(wheel);
  }
}

VehicleTrailer* VehicleController::trailer() const { return trailer_.get(); }
void VehicleController::trailer(VehicleTrailer* value) { trailer_ = value; }

BodyId VehicleController::body() const { return rigidbody_ ? rigidbody_->body() : BodyId{}; }

PhysicsWorld* VehicleController::world() const {
  PhysicsSystem* system = PhysicsSystem::current();
  return system ? &system->world() : nullptr;
}

// ---- engine switch and gears ----

void VehicleController::KillOrStartEngine(bool isRewarded) {
  // The switch is ignored while a start is under way, so a second press cannot cancel it.
  if (starting_) return;
  if (engineRunning) {
    engineRunning = false;
    fuelInput = 0.0f;
    playSwitch("EngineStop", 1.0f);
    return;
  }
  StartEngine(isRewarded);
}

void VehicleController::StartEngine(bool isRewarded) {
  if (starting_ || engineRunning) return;
  std::uint64_t token = ++startToken_;
  starting_ = true;
  // A result of 0 means no routine took over the flag; left set, it would block later starts.
  if (startRoutine(startSequence(isRewarded, token), "KillOrStartEngine") == 0) starting_ = false;
}

Routine VehicleController::startSequence(bool isRewarded, std::uint64_t token) {
  // Clears the "start under way" flag however the routine ends (also when it is stopped).
  struct Guard {
    VehicleController* owner;
    std::uint64_t token;
    ~Guard() {
      // Only the latest start may clear the flag: if routine 1 is destroyed after start 2 has
      // begun, its token no longer matches.
      if (owner->startToken_ == token) owner->starting_ = false;
    }
  } guard{this, token};
  if (!isRewarded) playSwitch("EngineStart", cabViewChosen() ? 0.2f : 1.0f);
  co_await waitSeconds(1.0);
  engineRunning = true;
  fuelInput = 1.0f;
  // The engine already runs here, but `starting_` stays set for one more second, so the switch is
  // ignored for about two seconds in all.
  co_await waitSeconds(1.0);
}

void VehicleController::changeGear(int gear) {
  // A new request replaces a pending one. Gear and direction are assigned after the delay, so a
  // change stopped before that leaves both as they were.
  stopRoutine("ChangingGear");
  startRoutine(ChangingGear(gear), "ChangingGear");
}

Routine VehicleController::ChangingGear(int gear) {
  struct Guard {
    VehicleController* owner;
    std::uint64_t token;
    ~Guard() {
      if (owner->gearChangeId_ == token) owner->changingGear = false;
    }
  } guard{this, ++gearChangeId_};
  changingGear = true;
  lastGearChange_ = Time::timeAsDouble();
  co_await waitSeconds(gearShiftingDelay);
  // A negative gear means reverse. The index goes to 0 so that the forward gears begin at the
  // first one again.
  if (gear < 0) {
    currentGear = 0;
    direction = -1;
  } else {
    currentGear = std::min(gear, totalGears - 1);
    direction = 1;
  }
  // Stamped a second time so that the gearbox's one-second pause counts from the end of the
  // change, not from its request.
  lastGearChange_ = Time::timeAsDouble();
}

float VehicleController::gearRatio() const {
  // The reverse ratio is entered as a positive number; the minus sign here is what turns the axle
  // torque around.
  if (direction < 0) return -reverseGearRatio * finalDriveRatio;
  if (gearRatios.empty()) return 0.0f;
  return gearRatios[std::clamp(currentGear, 0, int(gearRatios.size()) - 1)] * finalDriveRatio;
}

float VehicleController::drivelineRPM() const {
  float spin = 0.0f;
  int driven = 0;
  for (const Ref<VehicleWheel>& wheel : wheels_) {
    if (!wheel || !wheel->drive) continue;
    spin += wheel->state().angularVelocity;
    ++driven;
  }
  if (driven == 0) return 0.0f;
  // Uses the mean spin of the driven wheels: 10 rad/s through a total ratio of 10 is about 955
  // rpm. Rolling backwards in reverse, spin and ratio are both negative, so the result is positive
  // as the powertrain expects.
  return spin / float(driven) * gearRatio() * kRadPerSecToRpm;
}

VehicleController::Pedals VehicleController::pedals() const {
  Pedals p;
  if (!canControl && !AIController) return p;
  float gas = std::clamp(gasInput, 0.0f, 1.0f);
  float brake = std::clamp(brakeInput, 0.0f, 1.0f);
  // Fully automatic: in reverse the pedals swap, so the brake key backs the truck up.
  if (automaticGear && !semiAutomaticGear && direction < 0) std::swap(gas, brake);
  float limit = direction < 0 ? maxReverseSpeed : maxspeed;
  // The limiter closes the throttle over the last km/h, so a rig on the flat holds its governed
  // speed within about half a km/h.
  float governor = std::clamp(limit - speed, 0.0f, 1.0f);
  // At a limit of 90 and a speed of 89.6 km/h the governor is 0.4, so half gas gives a throttle of
  // 0.2. The brake is not scaled.
  p.throttle = gas * governor;
  p.brake = brake;
  return p;
}

void VehicleController::automaticGearbox(const Pedals& pedals) {
  if (!automaticGear || changingGear || !engineRunning) {
    reverseRequest_ = 0.0f;
    return;
  }
  float dt = Time::deltaTime();
  if (!semiAutomaticGear) {
    // Fully automatic: holding the other pedal at a standstill changes direction.
    bool slow = speed < 3.0f;
    // Reads the raw inputs, because the gas and brake in `pedals` are already swapped in reverse.
    bool wantsReverse = direction > 0 && brakeInput > 0.3f && gasInput < 0.05f;
    bool wantsForward = direction < 0 && gasInput > 0.3f && brakeInput < 0.05f;
    // The timer restarts as soon as a condition fails, so the pedal must be held for more than 0.4
    // s without a break.
    reverseRequest_ = slow && (wantsReverse || wantsForward) ? reverseRequest_ + dt : 0.0f;
    if (reverseRequest_ > 0.4f) {
      reverseRequest_ = 0.0f;
      changeGear(direction > 0 ? -1 : 0);
      return;
    }
  }
  // Reverse has a single gear, so there is nothing to choose. The pause after a change keeps the
  // gearbox from hunting.
  if (direction < 0 || Time::timeAsDouble() - lastGearChange_ < 1.0) return;
  if (currentGear > 0 && speed < 5.0f) {
    changeGear(0);
    return;
  }
  float radius = 0.5f;
  if (!wheels_.empty() && wheels_.front()) radius = wheels_.front()->design.radius;
  auto rpmIn = [&](int gear) {
    // Works from road speed, not wheel spin, so spinning wheels do not cause an upshift. At 10
    // m/s, radius 0.5 m and a total ratio of 10 it gives about 1,910 rpm.
    return forwardSpeed_ / radius * gearRatios[gear] * finalDriveRatio * kRadPerSecToRpm;
  };
  // Shift points slide with the throttle, from 1,300 and 800 rpm when closed to the configured
  // values at full throttle.
  float up = lerp(1300.0f, upshiftRPM, pedals.throttle);
  float down = lerp(800.0f, downshiftRPM, pedals.throttle);
  // The gear being entered is checked too, so a shift does not call for its own reversal. With the
  // throttle closed and gears 1.5 apart, 1,350 rpm drops to 900, above 800, and the upshift goes
  // ahead; 780 rpm would rise to 1,170, below 1,200, and allows the downshift.
  if (currentGear + 1 < totalGears && rpmIn(currentGear) > up && rpmIn(currentGear + 1) > down) {
    changeGear(currentGear + 1);
  } else if (currentGear > 0 && rpmIn(currentGear) < down && rpmIn(currentGear - 1) < up - 100.0f) {
    changeGear(currentGear - 1);
  }
}

// ---- physics step ----

void VehicleController::fixedUpdate() {
  PhysicsWorld* w = world();
  BodyId b = body();
  float dt = Time::deltaTime();
  if (w == nullptr || !w->isValid(b) || w->bodyType(b) != BodyType::Dynamic || dt <= 0.0f) return;
  Pose pose = w->pose(b);
  glm::vec3 velocity = w->linearVelocity(b);
  // Signed speed along the body's +Z in m/s, negative when rolling back. `speed` below is the
  // length of the whole velocity in km/h: 25 m/s reads 90.
  forwardSpeed_ = glm::dot(velocity, pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f));
  speed = glm::length(velocity) * 3.6f;

  Pedals p = pedals();
  automaticGearbox(p);
  updateSteering(dt);
  PowertrainInput in;
  in.running = engineRunning;
  in.fuelInput = fuelInput;
  in.throttle = p.throttle;
  in.clutchOpen = changingGear;
  in.ratio = gearRatio();
  in.drivelineRPM = drivelineRPM();
  in.dt = dt;
  PowertrainOutput power = powertrain_.step(powertrain, in);
  engineRPM = powertrain_.rpm();
  throttleNow_ = in.throttle;
  brakeNow_ = p.brake;
  // Engaged at walking pace, the hold lets go only for the throttle or when the truck is clearly
  // moving again: the bounce of settling on a slope must not release it.
  float holdSpeed = holding_ ? kReleaseSpeed : kHoldSpeed;
  // Being slow is not enough: the axle must be almost free of torque, or a brake applied by more
  // than 5 percent. Throttle alone thus releases the hold, while throttle against the brake does
  // not.
  holding_ = std::fabs(forwardSpeed_) < holdSpeed &&
             (std::fabs(power.axleTorque) < 1.0f || p.brake > 0.05f || handbrakeInput > 0.05f);
  driveWheels(*w, b, p, power, dt);
  applyDrag(*w, b);
}

void VehicleController::updateSteering(float dt) {
  float lock = steeringLock(steerAngle, highSpeedSteerAngle, highSpeedSteerAngleAtSpeed, speed);
  float wanted = (canControl || AIController) ? std::clamp(steerInput, -1.0f, 1.0f) * lock : 0.0f;
  // Largest change of angle in one step. Losing control sets the wanted angle to 0, so the wheels
  // return to centre at this same rate instead of snapping.
  float step = steerSpeed * dt;
  steerAngleNow_ += std::clamp(wanted - steerAngleNow_, -step, step);
}

void VehicleController::driveWheels(PhysicsWorld& world, BodyId body, const Pedals& pedals,
                                    const PowertrainOutput& power, float dt) {
  int driven = 0;
  float rearSum = 0.0f;
  int rearCount = 0;
  std::vector<VehicleWheel*> active;
  active.reserve(wheels_.size());
  // A first pass counts the wheels and finds the rear axle, because the shares and steering angles
  // in the second pass need the totals.
  for (const Ref<VehicleWheel>& ref : wheels_) {
    if (!ref || !ref->isActiveAndEnabled()) continue;
    const WheelDesign& design = ref->mountedOn(gameObject());
    active.push_back(ref.get());
    if (ref->drive) ++driven;
    if (!ref->steer) {
      rearSum += design.mount.z;
      ++rearCount;
    }
  }
  if (active.empty()) return;
  // Mean position of the unsteered wheels: -1.0 and -2.4 give -1.7, so a steered wheel at 3.6 has
  // a wheelbase of 5.3. With none, the body's origin is used.
  float rearAxle = rearCount > 0 ? rearSum / float(rearCount) : 0.0f;
  float massShare = world.mass(body) / float(active.size());
  Pose pose = world.pose(body);
  QueryFilter filter;
  filter.ignoreBody = body;
  for (VehicleWheel* wheel : active) {
    const WheelDesign& design = wheel->design;
    WheelDrive drive;
    if (wheel->drive && driven > 0) {
      // Torque and engine inertia are split equally, so the wheels together carry the powertrain's
      // totals: 20,000 N m over four driven wheels is 5,000 each.
      drive.driveTorque = power.axleTorque / float(driven);
      drive.extraInertia = power.coupledInertia / float(driven);
    }
    // The load is read before stepWheel runs for this wheel, so the brake works from the state
    // left by the previous step.
    drive.brakeTorque = serviceBrakeTorque(pedals.brake, brakeForcePerLoad, wheel->state().load,
                                           design.radius, brakeTorque) +
                        (wheel->handbrake ? handbrakeInput * handbrakeTorque : 0.0f);
    if (wheel->steer) {
      drive.steerAngle = ackermannAngle(steerAngleNow_, design.mount.z - rearAxle, design.mount.x);
    }
    drive.massShare = massShare;
    drive.hold = holding_;
    stepWheel(world, body, pose, design, wheel->state(), drive, dt, filter);
  }
}

void VehicleController::applyDrag(PhysicsWorld& world, BodyId body) {
  world.applyForce(body, airResistance(world.linearVelocity(body), dragCoefficient, frontalArea));
}

// ---- per frame ----

void VehicleController::update() {
  // Keyboard input is read only for a truck the player controls, so it cannot overwrite the inputs
  // of an AI driver.
  if (VehicleSettings::current().inputMode == VehicleInputMode::Keyboard && !AIController &&
      canControl) {
    readKeyboard();
  }
  FuelConsumption fuel = fuelConsumption(speed, engineRPM, gasInput, fuelConsumptionSpeed,
                                         fuelConsumptionAtCostantSpeed, secondsToCover100Km);
  istantConsumption = fuel.istantConsumption;
  currentConsumption = fuel.currentConsumption;
  updateSounds();
}

bool VehicleController::cabViewChosen() const {
  const VehicleSettings& settings = VehicleSettings::current();
  // A callback in the settings takes precedence over the built-in fallback. The answer sets the
  // volume of the engine start sound: 0.2 in the cab view, otherwise 1.
  if (settings.cabViewChosen) return settings.cabViewChosen();
  return cabViewFallback();
}

}  // namespace lh
