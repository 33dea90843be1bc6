// Road assistance of the cab buttons: the "Wreck" and "FuelRunOut" buttons of a wrecked or empty
// truck open the service dialog with a paid repair or refuel (and the same for a rewarded video);
// the service refills the gauge, starts the engine and frees the engine switch again. Money may
// go below zero: a player is never left stuck by the balance.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/ServiceDialog.h"

namespace lh::truck {

namespace {

constexpr float kRepairPrice = 500;  // a wreck, in full
constexpr float kFuelPrice = 1080;   // an empty tank, in full

std::string costText(const char* service, int cost) {
  return "Call assistance service?\n\n This will cost " + state::KoraTools::MoneyStr(float(cost)) +
         " " + service + " and " + state::KoraTools::MoneyStr(DashboardButtons::kServiceFee) +
         " service fee ";
}

std::string videoText(const char* service) {
  return std::string(
             "\r\n\r\n Alternatively you can watch an ad video for "
             "<color=#008000ff>free</color> ") +
         service;
}

// The video of this kind, while rewarded videos can be shown.
std::function<void()> videoOf(const char* rewardType) {
  if (!ControlsLinks::current().showRewardedVideo.isSet()) return {};
  return [rewardType] { ControlsLinks::current().showRewardedVideo(rewardType); };
}

std::string payLabel(int cost) {
  return "Pay " + state::KoraTools::MoneyStr(float(cost + DashboardButtons::kServiceFee));
}

// The restored value and what it cost are one transaction: a kill between them can neither give
// the service without the charge nor the other way round.
void saveService(void (*restore)(float), bool charged, int price) {
  state::Prefs::Transaction service;
  restore(1);
  if (!charged) return;
  state::Prefs::Money(state::Prefs::Money() - float(price));
  state::Prefs::MoneySpent(state::Prefs::MoneySpent() + float(price));
}

void fill(lh::Scene& scene, const char* gauge) {
  lh::GameObject* object = scene.find(gauge);
  if (auto* image = object ? object->getComponent<lh::UiImage>() : nullptr) image->fillAmount = 1;
}

}  // namespace

void DashboardButtons::offerRepair() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  cost2 = int((1 - state::Prefs::TruckDamage()) * kRepairPrice);
  openServiceDialog(
      *scene, {"Road assistance", costText("repair", cost2), videoText("repair"), payLabel(cost2),
               [self = lh::Ref<DashboardButtons>(this)] {
                 if (self) self->RepairService(false, self->cost2);
               },
               videoOf("RepairService")});
}

void DashboardButtons::offerFuel() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  // The saved level, which the gauge writes back only when the drive is saved.
  cost = int((1 - state::Prefs::Fuel()) * kFuelPrice);
  openServiceDialog(*scene,
                    {"Road assistance", costText("fuel", cost), videoText("fuel"), payLabel(cost),
                     [self = lh::Ref<DashboardButtons>(this)] {
                       if (self) self->GasService(false, self->cost);
                     },
                     videoOf("GasService")});
}

void DashboardButtons::startServicedEngine(bool isRewarded) {
  if (carController && !carController->engineRunning) carController->KillOrStartEngine(isRewarded);
}

void DashboardButtons::GasService(bool isRewarded, int fuelCost) {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  startServicedEngine(isRewarded);
  fill(*scene, "UI/DashBoard/Fuel/Radial");
  closeServiceDialog(*scene);
  saveService(state::Prefs::Fuel, !isRewarded, fuelCost + kServiceFee);
  setShown(scene->find("UI/DashBoard/Fuel/FuelRunOut"), false);
  isWreckOrFuelOut = false;
}

void DashboardButtons::RepairService(bool isRewarded, int repairCost) {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  startServicedEngine(isRewarded);
  fill(*scene, "UI/DashBoard/TruckDamage/Radial");
  closeServiceDialog(*scene);
  saveService(state::Prefs::TruckDamage, !isRewarded, repairCost + kServiceFee);
  setShown(scene->find("UI/DashBoard/TruckDamage/Wreck"), false);
  isWreckOrFuelOut = false;
}

}  // namespace lh::truck
