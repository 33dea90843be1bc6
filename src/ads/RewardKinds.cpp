#include "ads/RewardKinds.h"

#include "jobs/JobFunctions.h"
#include "jobs/JobList.h"
#include "jobs/RescueTruck.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/stations/RepairAndGas.h"

#include <array>

namespace lh::ads {
namespace {

template <class T>
T* componentAt(lh::Scene& scene, const char* path) {
  lh::GameObject* object = scene.find(path);
  return object ? object->getComponent<T>() : nullptr;
}

// Towed for free by road assistance.
void rescue(lh::Scene& scene) {
  if (auto* assistance = componentAt<jobs::RescueTruck>(scene, "UI/RescueMenu"))
    assistance->Rescue(true);
}

// The station the truck stands in that sells this service: the one whose offer was taken.
truck::RepairAndGas* visitedStation(lh::Scene& scene, bool repair) {
  for (truck::RepairAndGas* station : scene.findObjectsOfType<truck::RepairAndGas>())
    if (station->hasEntered && (station->Type == "Repair") == repair) return station;
  return nullptr;
}

void stationRepair(lh::Scene& scene) {
  if (truck::RepairAndGas* station = visitedStation(scene, true)) station->Repair(true);
}

void stationGas(lh::Scene& scene) {
  if (truck::RepairAndGas* station = visitedStation(scene, false)) station->Gas(true);
}

// The rewarded services come free: no price is charged and the fee is waived.
void gasService(lh::Scene& scene) {
  if (auto* buttons = componentAt<truck::DashboardButtons>(scene, "UI/DashBoard"))
    buttons->GasService(true, 0);
}

void repairService(lh::Scene& scene) {
  if (auto* buttons = componentAt<truck::DashboardButtons>(scene, "UI/DashBoard"))
    buttons->RepairService(true, 0);
}

// A refused offer may be taken once: the board shows its "take" panel.
void getJob(lh::Scene& scene) {
  if (auto* board = componentAt<jobs::JobList>(scene, "UI/SettingsPanel/Navigation"))
    board->GetJobFromAd(false);
}

// The last payout's money once more, on the job-done panel.
void doubleReward(lh::Scene& scene) {
  if (auto* done = componentAt<jobs::JobFunctions>(scene, "UI/JobDone")) done->DoubleReward();
}

// The station dialog "UI/RepairGas" serves the stations and the roadside calls alike.
constexpr const char* kStationText = "UI/RepairGas/Bg/Watch/Text";
constexpr const char* kStationButton = "UI/RepairGas/Bg/Watch";

constexpr std::array kKinds{
    RewardKind{"Rescue", rescue, "UI/RescueMenu/Window/Video/Text", "UI/RescueMenu/Window/Video"},
    RewardKind{"Repair", stationRepair, kStationText, kStationButton},
    RewardKind{"Gas", stationGas, kStationText, kStationButton},
    RewardKind{"GasService", gasService, kStationText, kStationButton},
    RewardKind{"RepairService", repairService, kStationText, kStationButton},
    RewardKind{"GetJob", getJob, "UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad/Text",
               "UI/SettingsPanel/Navigation/Jobs/Warn/NotOk/Ad"},
    RewardKind{"Double", doubleReward, "UI/JobDone/Panel/Double/Text", "UI/JobDone/Panel/Double"},
};

}  // namespace

const RewardKind* findRewardKind(std::string_view kind) {
  for (const RewardKind& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace lh::ads
