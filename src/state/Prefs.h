#pragma once
// Every value that outlives a run. Each property reads the store at the moment it is called and
// each set writes it at once; nothing is cached, so a value written anywhere is seen everywhere.
// Per-truck properties key on CurrentTruck() as it is at the moment of the call.
// Money, times, positions and rotations are checked both ways: a NaN or an out-of-range value
// is refused (logged, the saved one stays), and one found stored reads as the default.
//
// Values that belong together are written in one Prefs::Transaction, so that a kill or a power
// cut in the middle leaves all of them or none (a new time with an old position, money paid
// without the job cleared):
//   { Prefs::Transaction payout;
//     Prefs::Money(Prefs::Money() + reward);
//     Prefs::Job::JobID(0); }  // lands here, whole
// Every multi-key update does so: the drive's save, the first run, a job taken, a purchase, a
// payout. Transactions nest (an inner one joins the outer), so a helper may open its own.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/store/PreferenceStore.h"

#include <cstdint>
#include <string>

namespace lh::state {

class Prefs {
 public:
  Prefs() = delete;

  // Writes that belong together; see the top of this file.
  using Transaction = lh::PreferenceStore::Transaction;

  // Profile and progress
  static std::string Player();  // display name, "Guest" by default
  static void Player(const std::string& value);
  static int Level();  // 1 by default
  static void Level(int value);
  static int Xp();  // points gathered inside the current level
  static void Xp(int value);
  static int XpToLevelUp();  // Level() * 200 + 800
  static float Money();      // euros, 10000 by default; may go negative
  static void Money(float value);
  static bool FirstRun();  // true until the first driving scene has started
  static void FirstRun(bool value);
  static std::string CurrentTruck();  // "Renault" by default
  static void CurrentTruck(const std::string& value);

  // Current drive
  static glm::vec3 LastPosition();  // zero: no position saved
  static void LastPosition(glm::vec3 value);
  static glm::quat LastRotation();
  static void LastRotation(glm::quat value);
  static glm::quat LastTrailerRotation();
  static void LastTrailerRotation(glm::quat value);
  static bool IsTrailerContacted();
  static void IsTrailerContacted(bool value);
  static std::int64_t Time();  // sky ticks (100 ns since 0001-01-01 local); 0: not yet set
  static void Time(std::int64_t value);
  static std::string CurrentCity();  // empty outside every city
  static void CurrentCity(const std::string& value);
  static std::string NavPercentage();  // route progress text, see NavPercentageText
  static void NavPercentage(const std::string& value);

  // Current truck (per-truck keys)
  static float Fuel();  // 0 empty to 1 full
  static void Fuel(float value);
  static float TruckDamage();  // 1 intact down to 0 wrecked
  static void TruckDamage(float value);
  static std::string TruckTopColor();  // colour name, "Red" by default
  static void TruckTopColor(const std::string& value);
  static std::string TruckBottomColor();
  static void TruckBottomColor(const std::string& value);
  static int TruckTopItem();  // accessory number; 0 = none
  static void TruckTopItem(int value);
  static int TruckMiddleItem();
  static void TruckMiddleItem(int value);
  static int TruckBottomItem();
  static void TruckBottomItem(int value);

  // Trailer (one value for all trailers)
  static float TrailerDamage();
  static void TrailerDamage(float value);

  // Company statistics
  static int CompetedJobs();
  static void CompetedJobs(int value);
  static int DistanceDriven();  // kilometres
  static void DistanceDriven(int value);
  static float MoneyEarnt();
  static void MoneyEarnt(float value);
  static float MoneySpent();
  static void MoneySpent(float value);

  // Settings
  static std::string Quality();  // "High", "Medium" or "Low"
  static void Quality(const std::string& value);
  static std::string Shadows();  // "On" or "Off"
  static void Shadows(const std::string& value);
  static std::string Grass();  // "On" or "Off"
  static void Grass(const std::string& value);
  static bool ColorGrading();  // stored as the text "On" or "Off"; only exactly "On" is true
  static void ColorGrading(bool value);
  static bool Bloom();  // stored like ColorGrading
  static void Bloom(bool value);
  static float Audio();  // master volume 0..1
  static void Audio(float value);
  static float Sensitivity();
  static void Sensitivity(float value);
  static float Resolution();  // divisor of the native screen size: 1, 1.5 or 2
  static void Resolution(float value);
  // The divisor the picture is drawn with: Resolution once the player (or the device rating)
  // has chosen it, else 1. The stored default of 1.5 is never a choice of the game's own.
  static float ResolutionInUse();
  static int Controller();  // 0 buttons, 1 tilt, 2 steering wheel
  static void Controller(int value);
  static std::string Gear();  // "Auto" or "Manual"
  static void Gear(const std::string& value);
  static int Camera();  // 0 cab, 1 orbit, 2 look-at
  static void Camera(int value);

  // Ownership: written true once, never cleared. Trucks and trailers share one flag per name.
  static void SetTruckBought(const std::string& Name);
  static bool GetTruckBought(const std::string& Name);
  static void SetBoughtTopItem(const std::string& truck, int item);
  static bool GetBoughtTopItem(const std::string& truck, int item);
  static void SetBoughtMiddleItem(const std::string& truck, int item);
  static bool GetBoughtMiddleItem(const std::string& truck, int item);
  static void SetBoughtBottomItem(const std::string& truck, int item);
  static bool GetBoughtBottomItem(const std::string& truck, int item);

  // The accepted job; all of it is written together when a job is accepted.
  class Job {
   public:
    Job() = delete;
    static int JobID();  // 0: no job
    static void JobID(int value);
    static std::string Name();  // trailer model, a resource name under "Trailer/"
    static void Name(const std::string& value);
    static std::string From();  // pickup city
    static void From(const std::string& value);
    static std::string To();  // destination city
    static void To(const std::string& value);
    static float Reward();  // euros, 1 by default
    static void Reward(float value);
    static int Km();  // route length as advertised
    static void Km(int value);
    static std::int64_t Time();  // sky ticks at acceptance
    static void Time(std::int64_t value);
  };
};

}  // namespace lh::state
