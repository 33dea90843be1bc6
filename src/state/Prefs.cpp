#include "state/Prefs.h"

#include "platform/store/PreferenceStore.h"
#include "state/KoraTools.h"
#include "state/PrefsKeys.h"

namespace lh::state {

namespace {

namespace keys = PrefsKeys;

lh::PreferenceStore& store() { return lh::PreferenceStore::current(); }

// The key of a per-truck property: read CurrentTruck now, never remember it.
std::string truckKey(const char* prefix) { return prefix + Prefs::CurrentTruck(); }

std::string itemKey(const char* start, const std::string& truck, const char* middle, int item,
                    const char* end) {
  return start + truck + middle + std::to_string(item) + end;
}

// Settings kept as the words "On" and "Off"; anything but exactly "On" reads as off.
bool getOnOff(const char* key) { return store().getString(key, "Off") == "On"; }
void setOnOff(const char* key, bool value) { store().setString(key, value ? "On" : "Off"); }

}  // namespace

int PlainIntKey::get() const { return store().getInt(key, fallback); }
void PlainIntKey::set(int value) const { store().setInt(key, value); }
float PlainFloatKey::get() const { return store().getFloat(key, fallback); }
void PlainFloatKey::set(float value) const { store().setFloat(key, value); }

std::string Prefs::Player() { return store().getString(keys::Player, "Guest"); }
void Prefs::Player(const std::string& value) { store().setString(keys::Player, value); }
int Prefs::Level() { return store().getInt(keys::Level, 1); }
void Prefs::Level(int value) { store().setInt(keys::Level, value); }
int Prefs::Xp() { return store().getInt(keys::Xp, 0); }
void Prefs::Xp(int value) { store().setInt(keys::Xp, value); }
int Prefs::XpToLevelUp() { return KoraTools::XpToLevelUp(Level()); }
float Prefs::Money() { return store().getFloat(keys::Money, 10000); }
void Prefs::Money(float value) { store().setFloat(keys::Money, value); }
bool Prefs::FirstRun() { return store().getBool(keys::FirstRun, true); }
void Prefs::FirstRun(bool value) { store().setBool(keys::FirstRun, value); }
std::string Prefs::CurrentTruck() { return store().getString(keys::CurrentTruck, "Renault"); }
void Prefs::CurrentTruck(const std::string& value) { store().setString(keys::CurrentTruck, value); }

glm::vec3 Prefs::LastPosition() { return store().getVector3(keys::LastPosition, glm::vec3(0)); }
void Prefs::LastPosition(glm::vec3 value) { store().setVector3(keys::LastPosition, value); }
glm::quat Prefs::LastRotation() {
  return store().getRotation(keys::LastRotation, glm::quat(1, 0, 0, 0));
}
void Prefs::LastRotation(glm::quat value) { store().setRotation(keys::LastRotation, value); }
glm::quat Prefs::LastTrailerRotation() {
  return store().getRotation(keys::LastTrailerRotation, glm::quat(1, 0, 0, 0));
}
void Prefs::LastTrailerRotation(glm::quat value) {
  store().setRotation(keys::LastTrailerRotation, value);
}
bool Prefs::IsTrailerContacted() { return store().getBool(keys::IsTrailerContacted, false); }
void Prefs::IsTrailerContacted(bool value) { store().setBool(keys::IsTrailerContacted, value); }
std::int64_t Prefs::Time() { return store().getLong(keys::Time, 0); }
void Prefs::Time(std::int64_t value) { store().setLong(keys::Time, value); }
std::string Prefs::CurrentCity() { return store().getString(keys::CurrentCity, ""); }
void Prefs::CurrentCity(const std::string& value) { store().setString(keys::CurrentCity, value); }
std::string Prefs::NavPercentage() { return store().getString(keys::NavPercentage, ""); }
void Prefs::NavPercentage(const std::string& value) {
  store().setString(keys::NavPercentage, value);
}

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

float Prefs::TrailerDamage() { return store().getFloat(keys::TrailerDamage, 1); }
void Prefs::TrailerDamage(float value) { store().setFloat(keys::TrailerDamage, value); }

int Prefs::CompetedJobs() { return store().getInt(keys::CompetedJobs, 0); }
void Prefs::CompetedJobs(int value) { store().setInt(keys::CompetedJobs, value); }
int Prefs::DistanceDriven() { return store().getInt(keys::DistanceDriven, 0); }
void Prefs::DistanceDriven(int value) { store().setInt(keys::DistanceDriven, value); }
float Prefs::MoneyEarnt() { return store().getFloat(keys::MoneyEarnt, 0); }
void Prefs::MoneyEarnt(float value) { store().setFloat(keys::MoneyEarnt, value); }
float Prefs::MoneySpent() { return store().getFloat(keys::MoneySpent, 0); }
void Prefs::MoneySpent(float value) { store().setFloat(keys::MoneySpent, value); }

std::string Prefs::Quality() { return store().getString(keys::Quality, "High"); }
void Prefs::Quality(const std::string& value) { store().setString(keys::Quality, value); }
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
int Prefs::Controller() { return store().getInt(keys::Controller, 2); }
void Prefs::Controller(int value) { store().setInt(keys::Controller, value); }
std::string Prefs::Gear() { return store().getString(keys::Gear, "Auto"); }
void Prefs::Gear(const std::string& value) { store().setString(keys::Gear, value); }
int Prefs::Camera() { return store().getInt(keys::Camera, 1); }
void Prefs::Camera(int value) { store().setInt(keys::Camera, value); }

void Prefs::SetTruckBought(const std::string& Name) {
  store().setBool(keys::TruckBoughtStart + Name + keys::TruckBoughtEnd, true);
}
bool Prefs::GetTruckBought(const std::string& Name) {
  return store().getBool(keys::TruckBoughtStart + Name + keys::TruckBoughtEnd, false);
}
void Prefs::SetBoughtTopItem(const std::string& truck, int item) {
  store().setBool(itemKey(keys::TopItemStart, truck, keys::TopItemMiddle, item, keys::TopItemEnd),
                  true);
}
bool Prefs::GetBoughtTopItem(const std::string& truck, int item) {
  return store().getBool(
      itemKey(keys::TopItemStart, truck, keys::TopItemMiddle, item, keys::TopItemEnd), false);
}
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
bool Prefs::GetBoughtBottomItem(const std::string& truck, int item) {
  return store().getBool(
      itemKey(keys::BottomItemStart, truck, keys::BottomItemMiddle, item, keys::BottomItemEnd),
      false);
}

int Prefs::Job::JobID() { return store().getInt(keys::Job::JobID, 0); }
void Prefs::Job::JobID(int value) { store().setInt(keys::Job::JobID, value); }
std::string Prefs::Job::Name() { return store().getString(keys::Job::Name, ""); }
void Prefs::Job::Name(const std::string& value) { store().setString(keys::Job::Name, value); }
std::string Prefs::Job::From() { return store().getString(keys::Job::From, ""); }
void Prefs::Job::From(const std::string& value) { store().setString(keys::Job::From, value); }
std::string Prefs::Job::To() { return store().getString(keys::Job::To, ""); }
void Prefs::Job::To(const std::string& value) { store().setString(keys::Job::To, value); }
float Prefs::Job::Reward() { return store().getFloat(keys::Job::Reward, 1); }
void Prefs::Job::Reward(float value) { store().setFloat(keys::Job::Reward, value); }
int Prefs::Job::Km() { return store().getInt(keys::Job::Km, 0); }
void Prefs::Job::Km(int value) { store().setInt(keys::Job::Km, value); }
std::int64_t Prefs::Job::Time() { return store().getLong(keys::Job::Time, 0); }
void Prefs::Job::Time(std::int64_t value) { store().setLong(keys::Job::Time, value); }

}  // namespace lh::state
