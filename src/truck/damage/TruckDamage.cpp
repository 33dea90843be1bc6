/*
 * Turns the impact speed of a collision into lost truck or cargo condition, and shows and saves
 * the result. The collision callback passes through hit, which takes the cargo or the truck branch
 * by isTrailer. The truck's working value is the gauge's fill, and the saved one follows it. A
 * wreck is declared from a hit or, for a truck saved at 0, after start; isRescueShowing keeps the
 * two from both doing it.
 */
#include "truck/damage/TruckDamage.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/damage/AccidentAchievements.h"
#include "truck/damage/DamageLinks.h"

namespace lh::truck {

namespace {

constexpr const char* kGauge = "UI/DashBoard/TruckDamage/Radial";
constexpr float kDamagePause = 3;          // seconds of game time after a collision
constexpr float kTruckSpeedPerLoss = 800;  // m/s of impact that cost the whole truck
constexpr float kCargoSpeedPerLoss = 1000;
constexpr float kCargoUnharmedUpTo = 3;  // m/s
constexpr float kWreckedAtOrBelow = 0.05f;
constexpr float kEngineWarning = 0.3f;
constexpr float kEngineMessageSeconds = 10;

DashboardButtons* dashboardButtons(lh::Scene& scene) {
  lh::GameObject* dashboard = scene.find("UI/DashBoard");
  return dashboard ? dashboard->getComponent<DashboardButtons>() : nullptr;
}

}  // namespace

void TruckDamage::start() {
  layer = lh::layers::index("Road");
  lh::Scene* scene = gameObject().scene();
  if (scene && scene->find("UI")) {
    // With no gauge image damage is null and damageTruck does nothing, though the hit still counts
    // as an accident.
    lh::GameObject* gauge = scene->find(kGauge);
    damage = gauge ? gauge->getComponent<lh::UiImage>() : nullptr;
  }
  // Accidents are counted only if at least one achievement is still unconfirmed when the drive
  // starts.
  checkAcc = false;
  for (const AccidentAchievement& achievement : kAccidentAchievements)
    checkAcc = checkAcc || achievement.reported.get() != 1;
  if (checkAcc) accTimes = state::PlainKeys::CollisionCount.get();
  DamageLinks& links = DamageLinks::current();
  // Asking isSet first avoids calling an unset link, which would warn.
  auth = links.isSignedIn.isSet() && links.isSignedIn();
#ifdef __ANDROID__
  isAndroid = true;
#endif
  // A truck saved as a wreck is still one: it goes on only after road assistance, so the wreck
  // is declared as soon as the drive's first engine start has run.
  if (!isTrailer && damage && state::Prefs::TruckDamage() <= 0)
    startRoutine(wreckWhenEngineRuns(), "wreckWhenEngineRuns");
}

// Looks at the saved condition again after the wait, since a repair may have come meanwhile. With
// no vehicle there is no wait and the wreck is declared at once.
lh::Routine TruckDamage::wreckWhenEngineRuns() {
  auto* vehicle = gameObject().getComponent<lh::VehicleController>();
  // The engine switch ignores a stop while the start is still under way.
  while (vehicle && (!vehicle->engineRunning || vehicle->engineStarting()))
    co_await lh::nextFrame();
  if (!isRescueShowing && state::Prefs::TruckDamage() <= 0) {
    isRescueShowing = true;
    Wreck();
  }
}

void TruckDamage::onCollisionEnter(const lh::Collision& collision) {
  const int otherLayer = collision.gameObject ? collision.gameObject->layer() : -1;
  hit(glm::length(collision.relativeVelocity), otherLayer);
}

void TruckDamage::hit(float relativeSpeed, int otherLayer) {
  if (!getDamage) return;
  // Stays false until LastDamage sets it back, so of a burst of collisions within 3 s only the
  // first gets past the check above.
  getDamage = false;
  startRoutine(LastDamage(), "LastDamage");
  if (otherLayer == layer) return;
  if (isTrailer) {
    damageCargo(relativeSpeed);
    return;
  }
  damageTruck(relativeSpeed);
  if (checkAcc) countAccident();
}

lh::Routine TruckDamage::LastDamage() {
  co_await lh::waitSeconds(kDamagePause);
  getDamage = true;
}

void TruckDamage::damageCargo(float relativeSpeed) {
  // Above the threshold the whole speed counts, not just the excess: 5 m/s costs 5 / 1000 = 0.005.
  if (relativeSpeed <= kCargoUnharmedUpTo) return;
  // No lower bound: the delivery pays less for every bit of it.
  state::Prefs::TrailerDamage(state::Prefs::TrailerDamage() - relativeSpeed / kCargoSpeedPerLoss);
  // The notice lasts as long as the damage pause, so a new hit can come just as the old notice
  // ends; stopping that one keeps it from hiding the new one.
  stopRoutine("ShowCargoDamage");
  startRoutine(ShowCargoDamage(), "ShowCargoDamage");
}

lh::Routine TruckDamage::ShowCargoDamage() {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* bar = scene ? scene->find("UI/DashBoard/BottomBg") : nullptr;
  setShown(bar, "CargoDamage", true);
  setShown(bar, "CurrentJob", false);
  co_await lh::waitSeconds(kDamagePause);
  bar = scene ? scene->find("UI/DashBoard/BottomBg") : nullptr;
  setShown(bar, "CargoDamage", false);
  setShown(bar, "CurrentJob", true);
}

void TruckDamage::damageTruck(float relativeSpeed) {
  if (!damage) return;
  float condition = damage->fillAmount - relativeSpeed / kTruckSpeedPerLoss;
  // Snaps to exactly 0, the value the wreck test below compares with: from 0.07, a hit at 24 m/s
  // takes 0.03 and the remaining 0.04 becomes 0.
  if (condition <= kWreckedAtOrBelow) condition = 0;
  damage->fillAmount = condition;
  state::Prefs::TruckDamage(damage->fillAmount);
  if (damage->fillAmount == 0 && !isRescueShowing) {
    isRescueShowing = true;
    Wreck();
  }
  // Comes after Wreck, so a hit that wrecks the truck finds the wreck panel up and adds no engine
  // message.
  if (!messageShown && damage->fillAmount < kEngineWarning) ShowEngineMessage();
}

lh::GameObject* TruckDamage::gaugePanel() const {
  return damage ? damage->gameObject().parent() : nullptr;
}

void TruckDamage::Wreck() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  setShown(scene->find("UI/DashBoard/TruckDamage/Message"), false);
  setShown(gaugePanel(), "Wreck", true);
  auto* vehicle = gameObject().getComponent<lh::VehicleController>();
  if (vehicle && vehicle->engineRunning) vehicle->KillOrStartEngine(false);
  if (DashboardButtons* buttons = dashboardButtons(*scene)) buttons->isWreckOrFuelOut = true;
}

void TruckDamage::ShowEngineMessage() {
  lh::GameObject* panel = gaugePanel();
  lh::GameObject* wreck = panel ? panel->find("Wreck") : nullptr;
  // Leaves messageShown false, so a later hit can still bring the warning once the wreck panel is
  // down.
  if (wreck && wreck->activeSelf()) return;
  lh::GameObject* message = panel ? panel->find("Message") : nullptr;
  lh::GameObject* label = message ? message->find("Image/Text") : nullptr;
  if (auto* text = label ? label->getComponent<lh::Text>() : nullptr)
    text->text = "Engine needs to be repaired!";
  setShown(message, true);
  startRoutine(_ShowFuelMessage(), "_ShowFuelMessage");
  messageShown = true;
}

lh::Routine TruckDamage::_ShowFuelMessage() {
  co_await lh::waitSeconds(kEngineMessageSeconds);
  lh::Scene* scene = gameObject().scene();
  setShown(scene ? scene->find("UI/DashBoard/TruckDamage/Message") : nullptr, false);
}

// Each achievement is reported until the service confirms it; the count goes on meanwhile.
void TruckDamage::countAccident() {
  ++accTimes;
  for (const AccidentAchievement& achievement : kAccidentAchievements) {
    // Relies on the table rising: at 60 accidents the entries for 10 and 50 are handled, and the
    // one for 100 ends the loop.
    if (accTimes < achievement.accidents) return;
    if (achievement.reported.get() == 1) continue;
    // The callback keeps its own copy of the key, as the answer may come after this method has
    // returned.
    const state::PlainIntKey flag = achievement.reported;
    DamageLinks::current().reportAchievement(
        isAndroid ? achievement.androidId : achievement.otherId, 100.0f, [flag](bool success) {
          if (success) flag.set(1);
        });
  }
}

// Only the truck counts; the trailer's copy of the count goes stale as the truck counts on, so
// the trailer saving it too would lose accidents.
void TruckDamage::saveAccidents() const {
  // If start found every achievement confirmed, accTimes was not loaded; checkAcc keeps it from
  // overwriting the saved count.
  if (checkAcc && !isTrailer) state::PlainKeys::CollisionCount.set(accTimes);
}

void TruckDamage::onDisable() { saveAccidents(); }

// Saves whichever way the pause changes; writing the same count twice alters nothing.
void TruckDamage::onApplicationPause(bool) { saveAccidents(); }

void TruckDamage::onApplicationQuit() { saveAccidents(); }

}  // namespace lh::truck
