#include "truck/stations/RepairAndGas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/ServiceDialog.h"
#include "truck/stations/RepairAndGasLinks.h"

namespace lh::truck {

namespace {

constexpr float kWreckPrice = 500;  // a wreck's repair at price 1
constexpr float kTankLitres = 800;  // a full tank

constexpr const char* kDamageGauge = "UI/DashBoard/TruckDamage/Radial";
constexpr const char* kFuelGauge = "UI/DashBoard/Fuel/Radial";
constexpr const char* kWreckPanel = "UI/DashBoard/TruckDamage/Wreck";
constexpr const char* kRunOutPanel = "UI/DashBoard/Fuel/FuelRunOut";

std::string money(int value) { return state::KoraTools::MoneyStr(float(value)); }

std::string videoText(const char* service) {
  return std::string(
             " \r\n\r\n Alternatively you can watch an ad video for "
             "<color=#008000ff>free</color> ") +
         service;
}

lh::UiImage* gauge(lh::Scene& scene, const char* path) {
  lh::GameObject* object = scene.find(path);
  return object ? object->getComponent<lh::UiImage>() : nullptr;
}

void fill(lh::Scene& scene, const char* path) {
  if (lh::UiImage* image = gauge(scene, path)) image->fillAmount = 1;
}

bool shown(lh::Scene& scene, const char* path) {
  const lh::GameObject* object = scene.find(path);
  return object && object->activeSelf();
}

// A truck that rolled in wrecked or with an empty tank: the service it bought frees its engine
// switch, as road assistance does, instead of making the player buy the same service a second
// time from the panel. A truck with both panels up keeps the other one.
void releaseStranded(lh::Scene& scene, const char* panel, const char* otherPanel) {
  if (!shown(scene, panel)) return;
  setShown(scene.find(panel), false);
  if (shown(scene, otherPanel)) return;
  lh::GameObject* dashboard = scene.find("UI/DashBoard");
  if (auto* buttons = dashboard ? dashboard->getComponent<DashboardButtons>() : nullptr)
    buttons->isWreckOrFuelOut = false;
}

}  // namespace

int RepairAndGas::repairCost(float condition, float price) {
  return int((1 - condition) * (price * kWreckPrice));
}

int RepairAndGas::fuelCost(float level, float price) {
  return int((1 - level) * (price * kTankLitres));
}

void RepairAndGas::onTriggerEnter(lh::Collider& other) {
  if (!other.gameObject().compareTag("PlayerTraffic") || hasEntered) return;
  hasEntered = true;
  offer();
}

// Only the truck leaving ends the visit: a car passing through the lay-by must not take the
// offer away from a player who stands in it.
void RepairAndGas::onTriggerExit(lh::Collider& other) {
  if (!other.gameObject().compareTag("PlayerTraffic")) return;
  hasEntered = false;
  if (lh::Scene* scene = gameObject().scene()) closeServiceDialog(*scene);
}

void RepairAndGas::offer() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  ServiceOffer offer;
  const std::string kind = sellsRepair() ? "Repair" : "Gas";
  if (sellsRepair()) {
    offered_ = repairCost(state::Prefs::TruckDamage(), price);
    offer.title = "Repair station";
    offer.message = "Do you want to repair truck? It will cost " + money(offered_);
    offer.videoAlternative = videoText("repair");
  } else {
    // The tank level lives in the gauge during a drive; the saved value is the one charged.
    if (lh::UiImage* image = gauge(*scene, kFuelGauge)) state::Prefs::Fuel(image->fillAmount);
    offered_ = fuelCost(state::Prefs::Fuel(), price);
    offer.title = "Fuel station";
    offer.message = "Do you want to refill your truck?\n\n Fuel Needed : " +
                    std::to_string(price > 0 ? int(float(offered_) / price) : 0) +
                    " L\nTotal Cost : " + money(offered_);
    offer.videoAlternative = videoText("fuel");
  }
  offer.payLabel = "Pay " + money(offered_);
  offer.pay = [self = lh::Ref<RepairAndGas>(this), repair = sellsRepair()] {
    if (!self) return;
    repair ? self->Repair(false) : self->Gas(false);
  };
  if (RepairAndGasLinks::current().showRewardedVideo.isSet())
    offer.watch = [kind] { RepairAndGasLinks::current().showRewardedVideo(kind); };
  openServiceDialog(*scene, std::move(offer));
}

// The restored value and what it cost are one transaction: a kill between them can neither give
// the service without the charge nor the other way round.
void RepairAndGas::charge(void (*restore)(float), bool isRewarded) {
  state::Prefs::Transaction service;
  if (!isRewarded) {
    state::Prefs::Money(state::Prefs::Money() - float(offered_));
    state::Prefs::MoneySpent(state::Prefs::MoneySpent() + float(offered_));
  }
  restore(1);
}

void RepairAndGas::Repair(bool isRewarded) {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  fill(*scene, kDamageGauge);
  closeServiceDialog(*scene);
  charge(state::Prefs::TruckDamage, isRewarded);
  releaseStranded(*scene, kWreckPanel, kRunOutPanel);
  showNote("UI/DashBoard/TruckDamage/Message", "Truck\r\nRepaired!", "Repair");
}

void RepairAndGas::Gas(bool isRewarded) {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  fill(*scene, kFuelGauge);
  closeServiceDialog(*scene);
  charge(state::Prefs::Fuel, isRewarded);
  releaseStranded(*scene, kRunOutPanel, kWreckPanel);
  showNote("UI/DashBoard/Fuel/Message", "Truck\r\nRefilled!", "Fuel");
}

void RepairAndGas::showNote(const char* message, const char* text, const char* kind) {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* note = scene ? scene->find(message) : nullptr;
  if (!note) return;
  if (lh::GameObject* label = note->find("Image/Text")) {
    if (auto* t = label->getComponent<lh::Text>()) t->text = text;
  }
  note->setActive(true);
  startRoutine(HideMessage(kind));
}

lh::Routine RepairAndGas::HideMessage(std::string kind) {
  co_await lh::waitSeconds(3);
  lh::Scene* scene = gameObject().scene();
  if (!scene) co_return;
  setShown(scene->find(kind == "Repair" ? "UI/DashBoard/TruckDamage/Message"
                                        : "UI/DashBoard/Fuel/Message"),
           false);
}

}  // namespace lh::truck
