/*
 * Maps typed properties to entries of the current PreferenceStore, under the keys spelled in
 * PrefsKeys. Most values pass straight through with a default for a missing key. Money, ticks,
 * places and rotations take a detour: checked filters them on reading and accepted on writing,
 * both with the same predicate, so what may be saved is also what may be read. Per-truck
 * properties build their key from CurrentTruck first, which makes that one entry steer where the
 * others are read and written. Ownership flags instead take the truck name from the caller.
 */
#include "state/Prefs.h"

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "state/KoraTools.h"
#include "state/PrefsKeys.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace lh::state {

namespace {

namespace keys = PrefsKeys;

// Asked for afresh at each call and not kept in a variable, so the accessors follow whichever
// store is current.
lh::PreferenceStore& store() { return lh::PreferenceStore::current(); }

// The key of a per-truck property: read CurrentTruck now, never remember it.
std::string truckKey(const char* prefix) { return prefix + Prefs::CurrentTruck(); }

// Joins the pieces in a fixed order: truck "Volvo" and item 2 give start, "Volvo", middle, "2",
// end. Setter and getter must pass the same pieces, and changing a piece or the order would orphan
// the ownership flags already saved.
std::string itemKey(const char* start, const std::string& truck, const char* middle, int item,
                    const char* end) {
  return start + truck + middle + std::to_string(item) + end;
}

// What a save may hold of money, time and places. Anything else is a fault upstream (a NaN from a
// division, a garbage position): it is refused with a warning, and one found stored reads as the
// default, so a bad value never travels from one run into the next.
constexpr float moneyLimit = 1e8f;  // euros either way: far past any career's earnings
// Ticks of 100 ns: 3652059 days of 864000000000 ticks each, less one.
constexpr std::int64_t lastTick = 3155378975999999999;  // the end of the year 9999
constexpr float placeLimit = 1e5f;  // metres from the origin: twenty times the world's width

// Debt is valid, so -500 passes; the limit itself is still accepted on both sides.
bool isMoney(float value) { return std::isfinite(value) && std::abs(value) <= moneyLimit; }
// Zero has to pass, because it is the value that stands for a time not yet set.
bool isTick(std::int64_t value) { return value >= 0 && value <= lastTick; }
// Tests each axis alone, so the permitted space is a cube: (100000, 0, 100000) passes although it
// lies farther than placeLimit from the origin. The isfinite test is needed here, since a NaN
// compared with > gives false and would slip through.
bool isPlace(glm::vec3 value) {
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(value[axis]) || std::abs(value[axis]) > placeLimit) return false;
  }
  return true;
}
// Only a quaternion of unit length is a rotation; the tolerance of 0.001 leaves room for float
// rounding. An all-zero quaternion has length 0 and is refused, while the identity has length 1
// and passes.
bool isRotation(glm::quat value) {
  const float parts[] = {value.x, value.y, value.z, value.w};
  for (float part : parts) {
    if (!std::isfinite(part)) return false;
  }
  return std::abs(glm::length(value) - 1.0f) < 1e-3f;
}

// T is deduced from all three arguments and they must agree exactly, which is why callers write
// 10000.0f or std::int64_t(0) instead of a plain int. A bad stored value is only replaced in the
// result; the store keeps it until the next accepted write.
template <class T>
T checked(T value, T fallback, bool (*valid)(T)) {
  return valid(value) ? value : fallback;
}

// True when `value` may be saved; otherwise says so once in the log and the saved one stays.
template <class T>
bool accepted(const char* property, T value, bool (*valid)(T)) {
  if (valid(value)) return true;
  // The property name serves the log alone and is not the key. The caller of the setter gets no
  // sign of the refusal, so code that must know has to read the value back.
  lh::log::warning(std::string("refused to save ") + property +
                   ": the value is out of range; the saved one stays");
  return false;
}

// Settings kept as the words "On" and "Off"; anything but exactly "On" reads as off.
bool getOnOff(const char* key) { return store().getString(key, "Off") == "On"; }
// Writes exactly the words getOnOff compares with; another spelling, even "on", would read back as
// off.
void setOnOff(const char* key, bool value) { store().setString(key, value ? "On" : "Off"); }

}  // namespace

// The plain keys share the store with the properties but get no range check: what is set is handed
// on as it is.
int PlainIntKey::get() const { return store().getInt(key, fallback); }
void PlainIntKey::set(int value) const { store().setInt(key, value); }
float PlainFloatKey::get() const { return store().getFloat(key, fallback); }
void PlainFloatKey::set(float value) const { store().setFloat(key, value); }

// From here on the overload without an argument reads and the one with an argument writes.
std::string Prefs::Player() { return store().getString(keys::Player, "Guest"); }
void Prefs::Player(const std::string& value) { store().setString(keys::Player, value); }
int Prefs::Level() { return store().getInt(keys::Level, 1); }
void Prefs::Level(int value) { store().setInt(keys::Level, value); }
int Prefs::Xp() { return store().getInt(keys::Xp, 0); }
void Prefs::Xp(int value) { store().setInt(keys::Xp, value); }
// Derived from the level at each call and never stored: level 1 needs 1 * 200 + 800 = 1000 points.
int Prefs::XpToLevelUp() { return KoraTools::XpToLevelUp(Level()); }
// The default stands here twice: the first serves a missing key, the second a stored value that
// isMoney rejects. Keep the two equal, or a damaged save would start with a different balance than
// a new one.
float Prefs::Money() { return checked(store().getFloat(keys::Money, 10000), 10000.0f, isMoney); }
void Prefs::Money(float value) {
  if (accepted("Money", value, isMoney)) store().setFloat(keys::Money, value);
}
bool Prefs::FirstRun() { return store().getBool(keys::FirstRun, true); }
void Prefs::FirstRun(bool value) { store().setBool(keys::FirstRun, value); }
std::string Prefs::CurrentTruck() { return store().getString(keys::CurrentTruck, "Renault"); }
// Moves all per-truck properties to the new name at once, without copying anything. When a truck
// is switched, write this first and its fuel, colours and items afterwards, or they land on the
// previous truck.
void Prefs::CurrentTruck(const std::string& value) { store().setString(keys::CurrentTruck, value); }

// Zero also means that no position is saved, so a rejected stored position is treated like a
// missing one.
glm::vec3 Prefs::LastPosition() {
  return checked(store().getVector3(keys::LastPosition, glm::vec3(0)), glm::vec3(0), isPlace);
}
void Prefs::LastPosition(glm::vec3 value) {
  // Each property is judged alone, also inside a Transaction: a refused position does not stop a
  // valid rotation or time of the same save from being written.
  if (accepted("LastPosition", value, isPlace)) store().setVector3(keys::LastPosition, value);
}
glm::quat Prefs::LastRotation() {
  // GLM's constructor takes w first by default, so this is w = 1 and no turn.
  const glm::quat identity(1, 0, 0, 0);
  return checked(store().getRotation(keys::LastRotation, identity), identity, isRotation);
}
void Prefs::LastRotation(glm::quat value) {
  if (accepted("LastRotation", value, isRotation)) store().setRotation(keys::LastRotation, value);
}
glm::quat Prefs::LastTrailerRotation() {
  const glm::quat identity(1, 0, 0, 0);
  return checked(store().getRotation(keys::LastTrailerRotation, identity), identity, isRotation);
}
void Prefs::LastTrailerRotation(glm::quat value) {
  if (accepted("LastTrailerRotation", value, isRotation))
    store().setRotation(keys::LastTrailerRotation, value);
}
bool Prefs::IsTrailerContacted() { return store().getBool(keys::IsTrailerContacted, false); }
void Prefs::IsTrailerContacted(bool value) { store().setBool(keys::IsTrailerContacted, value); }
// The fallback is cast because a plain 0 would deduce int for T and clash with the stored type.
std::int64_t Prefs::Time() {
  return checked(store().getLong(keys::Time, 0), std::int64_t(0), isTick);
}
void Prefs::Time(std::int64_t value) {
  if (accepted("Time", value, isTick)) store().setLong(keys::Time, value);
}
std::string Prefs::CurrentCity() { return store().getString(keys::CurrentCity, ""); }
void Prefs::CurrentCity(const std::string& value) { store().setString(keys::CurrentCity, value); }
std::string Prefs::NavPercentage() { return store().getString(keys::NavPercentage, ""); }
void Prefs::NavPercentage(const std::string& value) {
  store().setString(keys::NavPercentage, value);
}

// The default of 1 makes a truck without a saved entry start with a full tank; the same default
// below makes it start intact. Neither setter clamps, so callers must keep to 0..1.
float Prefs::Fuel() { return store().getFloat(truckKey(keys::FuelPrefix), 1); }
void Prefs::Fuel(float value) { store().setFloat(truckKey(keys::FuelPrefix), value); }
float Prefs::TruckDamage() { return store().getFloat(truckKey(keys::TruckDamagePrefix), 1); }
void Prefs::TruckDamage(float value) { store().setFloat(truckKey(keys::TruckDamagePrefix), value); }
std::string Prefs::TruckTopColor() {
  return store().getString(truckKey(keys::TruckTopColorPrefix), "Red");
}
void Prefs::TruckTopColor(const std::string& value) {
  store().setString(truckKey(keys::TruckTopColorPrefix), value);
}
std::string Prefs::TruckBottomColor() {
  return store().getString(truckKey(keys::TruckBottomColorPrefix), "Red");
}
void Prefs::TruckBottomColor(const std::string& value) {
  store().setString(truckKey(keys::TruckBottomColorPrefix), value);
}
// The item fitted to the current truck, kept apart from ownership: setting it neither checks nor
// changes the flag that GetBoughtTopItem reads.
int Prefs::TruckTopItem() { return store().getInt(truckKey(keys::TruckTopItemPrefix), 0); }
void Prefs::TruckTopItem(int value) { store().setInt(truckKey(keys::TruckTopItemPrefix), value); }
int Prefs::TruckMiddleItem() { return store().getInt(truckKey(keys::TruckMiddleItemPrefix), 0); }
void Prefs::TruckMiddleItem(int value) {
  store().setInt(truckKey(keys::TruckMiddleItemPrefix), value);
}
int Prefs::TruckBottomItem() { return store().getInt(truckKey(keys::TruckBottomItemPrefix), 0); }
void Prefs::TruckBottomItem(int value) {
  store().setInt(truckKey(keys::TruckBottomItemPrefix), value);
}

// The key carries no truck name, so changing trucks leaves this value as it is.
float Prefs::TrailerDamage() { return store().getFloat(keys::TrailerDamage, 1); }
void Prefs::TrailerDamage(float value) { store().setFloat(keys::TrailerDamage, value); }

int Prefs::CompetedJobs() { return store().getInt(keys::CompetedJobs, 0); }
void Prefs::CompetedJobs(int value) { store().setInt(keys::CompetedJobs, value); }
int Prefs::DistanceDriven() { return store().getInt(keys::DistanceDriven, 0); }
void Prefs::DistanceDriven(int value) { store().setInt(keys::DistanceDriven, value); }
// A running total with its own key. Setting Money does not touch it or MoneySpent, so the code
// that books an amount has to update the total too, best in the same Transaction.
float Prefs::MoneyEarnt() { return checked(store().getFloat(keys::MoneyEarnt, 0), 0.0f, isMoney); }
void Prefs::MoneyEarnt(float value) {
  if (accepted("MoneyEarnt", value, isMoney)) store().setFloat(keys::MoneyEarnt, value);
}
float Prefs::MoneySpent() { return checked(store().getFloat(keys::MoneySpent, 0), 0.0f, isMoney); }
void Prefs::MoneySpent(float value) {
  if (accepted("MoneySpent", value, isMoney)) store().setFloat(keys::MoneySpent, value);
}

std::string Prefs::Quality() { return store().getString(keys::Quality, "High"); }
void Prefs::Quality(const std::string& value) { store().setString(keys::Quality, value); }
// Shadows and Grass hand out the stored word itself, unlike ColorGrading and Bloom, so the
// comparison with "On" is left to the caller. Their defaults differ as well: with nothing saved
// these two are "On" and the other two are off.
std::string Prefs::Shadows() { return store().getString(keys::Shadows, "On"); }
void Prefs::Shadows(const std::string& value) { store().setString(keys::Shadows, value); }
std::string Prefs::Grass() { return store().getString(keys::Grass, "On"); }
void Prefs::Grass(const std::string& value) { store().setString(keys::Grass, value); }
bool Prefs::ColorGrading() { return getOnOff(keys::ColorGrading); }
void Prefs::ColorGrading(bool value) { setOnOff(keys::ColorGrading, value); }
bool Prefs::Bloom() { return getOnOff(keys::Bloom); }
void Prefs::Bloom(bool value) { setOnOff(keys::Bloom, value); }
float Prefs::Audio() { return store().getFloat(keys::Audio, 1); }
void Prefs::Audio(float value) { store().setFloat(keys::Audio, value); }
float Prefs::Sensitivity() { return store().getFloat(keys::Sensitivity, 0); }
void Prefs::Sensitivity(float value) { store().setFloat(keys::Sensitivity, value); }
float Prefs::Resolution() { return store().getFloat(keys::Resolution, 1.5f); }
void Prefs::Resolution(float value) { store().setFloat(keys::Resolution, value); }
// hasKey tells a chosen value from the default: with nothing saved Resolution() gives 1.5 but this
// gives 1, and after Resolution(1.5f) both give 1.5. Writing the default back therefore counts as
// a choice and changes the picture.
float Prefs::ResolutionInUse() { return store().hasKey(keys::Resolution) ? Resolution() : 1.0f; }
int Prefs::Controller() { return store().getInt(keys::Controller, 2); }
void Prefs::Controller(int value) { store().setInt(keys::Controller, value); }
std::string Prefs::Gear() { return store().getString(keys::Gear, "Auto"); }
void Prefs::Gear(const std::string& value) { store().setString(keys::Gear, value); }
int Prefs::Camera() { return store().getInt(keys::Camera, 1); }
void Prefs::Camera(int value) { store().setInt(keys::Camera, value); }

// Takes no value because ownership is only ever granted; a repeated call writes the same true
// again.
void Prefs::SetTruckBought(const std::string& Name) {
  store().setBool(keys::TruckBoughtStart + Name + keys::TruckBoughtEnd, true);
}
bool Prefs::GetTruckBought(const std::string& Name) {
  return store().getBool(keys::TruckBoughtStart + Name + keys::TruckBoughtEnd, false);
}
// The truck is named by the caller and CurrentTruck plays no part, so an item can be recorded for
// a truck that is not being driven.
void Prefs::SetBoughtTopItem(const std::string& truck, int item) {
  store().setBool(itemKey(keys::TopItemStart, truck, keys::TopItemMiddle, item, keys::TopItemEnd),
                  true);
}
bool Prefs::GetBoughtTopItem(const std::string& truck, int item) {
  return store().getBool(
      itemKey(keys::TopItemStart, truck, keys::TopItemMiddle, item, keys::TopItemEnd), false);
}
// These keys begin with the same piece as the truck flags; the item number behind the name keeps
// the two apart.
void Prefs::SetBoughtMiddleItem(const std::string& truck, int item) {
  store().setBool(
      itemKey(keys::MiddleItemStart, truck, keys::MiddleItemMiddle, item, keys::MiddleItemEnd),
      true);
}
bool Prefs::GetBoughtMiddleItem(const std::string& truck, int item) {
  return store().getBool(
      itemKey(keys::MiddleItemStart, truck, keys::MiddleItemMiddle, item, keys::MiddleItemEnd),
      false);
}
void Prefs::SetBoughtBottomItem(const std::string& truck, int item) {
  store().setBool(
      itemKey(keys::BottomItemStart, truck, keys::BottomItemMiddle, item, keys::BottomItemEnd),
      true);
}
// An item never bought has no entry and reads false, so nothing needs to be set up beforehand.
bool Prefs::GetBoughtBottomItem(const std::string& truck, int item) {
  return store().getBool(
      itemKey(keys::BottomItemStart, truck, keys::BottomItemMiddle, item, keys::BottomItemEnd),
      false);
}

int Prefs::Job::JobID() { return store().getInt(keys::Job::JobID, 0); }
// Setting 0 ends the job by its id alone. Name, cities, reward, distance and time keep their old
// values until they are overwritten, so check JobID before relying on them.
void Prefs::Job::JobID(int value) { store().setInt(keys::Job::JobID, value); }
std::string Prefs::Job::Name() { return store().getString(keys::Job::Name, ""); }
void Prefs::Job::Name(const std::string& value) { store().setString(keys::Job::Name, value); }
std::string Prefs::Job::From() { return store().getString(keys::Job::From, ""); }
void Prefs::Job::From(const std::string& value) { store().setString(keys::Job::From, value); }
std::string Prefs::Job::To() { return store().getString(keys::Job::To, ""); }
void Prefs::Job::To(const std::string& value) { store().setString(keys::Job::To, value); }
float Prefs::Job::Reward() {
  // The default of 1 appears twice, for a missing key and for a rejected value, and both should
  // change together.
  return checked(store().getFloat(keys::Job::Reward, 1), 1.0f, isMoney);
}
void Prefs::Job::Reward(float value) {
  if (accepted("Job.Reward", value, isMoney)) store().setFloat(keys::Job::Reward, value);
}
int Prefs::Job::Km() { return store().getInt(keys::Job::Km, 0); }
void Prefs::Job::Km(int value) { store().setInt(keys::Job::Km, value); }
std::int64_t Prefs::Job::Time() {
  return checked(store().getLong(keys::Job::Time, 0), std::int64_t(0), isTick);
}
void Prefs::Job::Time(std::int64_t value) {
  // The "Job." prefix tells this warning from the one of Prefs::Time, which has the same name and
  // the same range.
  if (accepted("Job.Time", value, isTick)) store().setLong(keys::Job::Time, value);
}

}  // namespace lh::state
