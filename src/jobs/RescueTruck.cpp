/*
 * Carries out road assistance, started from the dialog or through a link. awake wires the buttons
 * and hands out two callbacks; ShowUI freezes the game, and Rescue picks the destination, moves
 * the rig, takes the fee, saves and lets HideUI resume time. The route is tried first and needs
 * both a coupled trailer and a route point; otherwise the nearest city's spawn group is used. On
 * either path the ground is loaded and the traffic cleared before the truck moves, and the trailer
 * is hitched only once the truck stands at its new place.
 */
#include "jobs/RescueTruck.h"

#include "drive/Hitch.h"
#include "drive/Init.h"
#include "drive/StuckHelpLinks.h"
#include "jobs/RescuePlaces.h"
#include "jobs/RescueRig.h"
#include "jobs/RescueTruckLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/DashboardButtons.h"

namespace lh::jobs {

namespace {

// Traffic within this many metres of the truck and of the trailer goes: the rig never lands in
// a car.
constexpr float kClearance = 15;

// Gives null for a missing root, object or button; bind and ShowUI both accept that.
lh::Button* buttonAt(lh::GameObject* root, const char* path) {
  lh::GameObject* object = root ? root->find(path) : nullptr;
  return object ? object->getComponent<lh::Button>() : nullptr;
}

void setLabel(lh::GameObject& root, const char* path, const std::string& value) {
  lh::GameObject* label = root.find(path);
  if (auto* text = label ? label->getComponent<lh::Text>() : nullptr) text->text = value;
}

std::string fee() { return state::KoraTools::MoneyStr(float(RescueTruck::kFee)); }

lh::GameObject* playerTruck(const lh::Scene& scene) {
  lh::VehicleController* vehicle = truck::findPlayerVehicle(scene);
  return vehicle ? &vehicle->gameObject() : nullptr;
}

}  // namespace

void RescueTruck::awake() {
  bindButtons();
  // The callback holds a Ref and tests it before use, so a call after this component is gone does
  // nothing.
  truck::ControlsLinks::current().freeRescue = [self = lh::Ref<RescueTruck>(this)] {
    if (self) self->Rescue(true);
  };
  // A truck stuck with gas held is offered this dialog beside the reset to the road.
  drive::StuckHelpLinks::current().openRescue = [self = lh::Ref<RescueTruck>(this)] {
    if (self) self->ShowUI();
  };
}

void RescueTruck::bindButtons() {
  auto bind = [this](lh::Button* button, void (*action)(RescueTruck&)) {
    if (!button) return;
    // Clearing first keeps a single listener on the button, so binding again cannot make one press
    // pay twice. It also drops listeners that other code added before.
    button->onClick.removeAllListeners();
    button->onClick.addListener(*this, [this, action] { action(*this); });
  };
  bind(buttonAt(&gameObject(), "Window/Yes"), [](RescueTruck& self) { self.Rescue(false); });
  bind(buttonAt(&gameObject(), "Window/Close"), [](RescueTruck& self) { self.HideUI(); });
  bind(buttonAt(&gameObject(), "Window/Video"), [](RescueTruck& self) { self.Video(); });
  // The tow button lies outside this object, so it is looked up from the scene's root.
  lh::Scene* scene = gameObject().scene();
  bind(buttonAt(scene ? &scene->root() : nullptr, "UI/DashBoard/Tow Button"),
       [](RescueTruck& self) { self.ShowUI(); });
}

std::string RescueTruck::placeName() const {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return "";
  lh::GameObject* truck = playerTruck(*scene);
  // Without a truck the distance is measured from the world's origin, so the text can still name a
  // city.
  const glm::vec3 from = truck ? truck->transform().position() : glm::vec3(0);
  lh::GameObject* route = scene->find("NavigationPath");
  // This is the same choice that Rescue makes, so the dialog names the place the rig is really
  // taken to. Change both together.
  if (truck::coupledTrailer(*scene) && route && nearestRoutePlace(*route, from)) return "the road";
  return nearestCityName(*scene, from);
}

void RescueTruck::ShowUI() {
  lh::Time::timeScale(0);
  lh::Time::fixedDeltaTime(0);
  lh::GameObject* window = gameObject().find("Window");
  if (!window) return;
  window->setActive(true);
  // One flag decides both the free offer in the text and the video button, so the two cannot
  // disagree.
  const bool video = RescueTruckLinks::current().showRewardedVideo.isSet();
  std::string text = "Road assistance will take your vehicle to " + placeName() + " for " + fee();
  if (video)
    text +=
        " \r\n\r\n Alternatively you can watch an ad video for "
        "<color=#008000ff>free</color> assistance";
  setLabel(*window, "Text", text);
  setLabel(*window, "Yes/Text", "Pay " + fee());
  setLabel(*window, "Video/Text", "Watch Video");
  if (lh::Button* watch = buttonAt(window, "Video")) watch->interactable = true;
  truck::setShown(window, "Video", video);
}

void RescueTruck::HideUI() {
  lh::Time::timeScale(1);
  // The step comes from the vehicle settings, not from a value kept by ShowUI, so this also works
  // when the dialog was never opened, as on a direct Rescue(true).
  lh::Time::fixedDeltaTime(lh::VehicleSettings::current().fixedTimeStep);
  truck::setShown(&gameObject(), "Window", false);
}

// The dialog stays open and the game frozen until Rescue or HideUI is called.
void RescueTruck::Video() { RescueTruckLinks::current().showRewardedVideo("Rescue"); }

void RescueTruck::Rescue(bool isRewarded) {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* truck = scene ? playerTruck(*scene) : nullptr;
  if (!truck) {
    // The early exits close the dialog too, or the game would stay frozen.
    HideUI();
    return;
  }
  lh::GameObject* trailer = truck::coupledTrailer(*scene);
  lh::GameObject* route = scene->find("NavigationPath");
  const std::optional<RescuePlace> onRoute =
      trailer && route ? nearestRoutePlace(*route, truck->transform().position()) : std::nullopt;
  if (onRoute) {
    // onRoute holds a place only when there is a trailer, so trailer is not null here.
    rescueOntoRoute(*truck, *trailer, *onRoute);
  } else if (!rescueToCity(*truck, trailer)) {
    HideUI();  // nowhere to go: nothing is done and nothing charged
    return;
  }
  // A rig put down with cruise control engaged would drive off on its own.
  if (lh::GameObject* dashboard = scene->find("UI/DashBoard")) {
    if (auto* buttons = dashboard->getComponent<truck::DashboardButtons>())
      buttons->CancelCC(false);
  }
  // The fee and the new place are saved together: a kill right after paying must not put the
  // truck back into the ditch.
  {
    state::Prefs::Transaction rescue;
    if (!isRewarded) {
      state::Prefs::Money(state::Prefs::Money() - float(kFee));
      state::Prefs::MoneySpent(state::Prefs::MoneySpent() + float(kFee));
    }
    if (drive::Init* init = drive::Init::current()) init->SaveGame();
  }
  HideUI();
}

void RescueTruck::rescueOntoRoute(lh::GameObject& truck, lh::GameObject& trailer,
                                  const RescuePlace& place) {
  loadGroundAround(*gameObject().scene(), place.position);
  clearTraffic(place.position, kClearance);
  moveTruck(truck, place);
  drive::hitchTrailer(truck, trailer, place.rotation);
  // The trailer's place is known only after hitching, and it may reach beyond the circle cleared
  // around the truck.
  clearTraffic(trailer.transform().position(), kClearance);
}

bool RescueTruck::rescueToCity(lh::GameObject& truck, lh::GameObject* trailer) {
  lh::Scene& scene = *gameObject().scene();
  lh::GameObject* group = nearestSpawnGroup(scene, truck.transform().position());
  if (!group) {
    lh::log::warning("road assistance: no city spawn point to take the truck to");
    return false;
  }
  // nearestSpawnGroup passes over groups without a "TruckSpawn", so this find does not come back
  // null.
  const lh::GameObject& spawn = *group->find("TruckSpawn");
  // The spawn point's height is used as it is, without the lift that nearestRoutePlace adds above
  // the road.
  const RescuePlace place{spawn.transform().position(), spawn.transform().rotation()};
  loadGroundAround(scene, place.position);
  clearTraffic(place.position, kClearance);
  moveTruck(truck, place);
  if (!trailer) return true;
  drive::hitchTrailer(truck, *trailer, place.rotation);
  clearTraffic(trailer->transform().position(), kClearance);
  return true;
}

}  // namespace lh::jobs
