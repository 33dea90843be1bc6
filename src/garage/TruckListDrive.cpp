// Driving another owned truck: the truck of the running drive is swapped for a copy of the new
// model at the same place, and everything that followed the old truck follows the new one. And
// the small model of the driven truck on the menu's map.
#include "drive/Init.h"
#include "drive/NavigationCamera.h"
#include "garage/GarageUi.h"
#include "garage/TruckList.h"
#include "garage/TruckListLinks.h"
#include "platform/content/Resources.h"
#include "platform/core/Behaviours.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/DashboardInputs.h"
#include "truck/controls/MobileButtons.h"

namespace lh::garage {

using detail::setShown;
using state::Prefs;

namespace {

// The scene is searched on every call. Null comes back when the object or the component is absent,
// so callers can test once and skip that piece.
template <class T>
T* componentAt(const std::string& path) {
  lh::GameObject* object = lh::find(path);
  return object ? object->getComponent<T>() : nullptr;
}

// The driven truck: the object under "Truck" whose controller no traffic driver drives.
lh::GameObject* drivenTruck() {
  lh::GameObject* holder = lh::find("Truck");
  if (!holder) return nullptr;
  for (const auto& child : holder->children()) {
    // Children without a controller, such as the arrow that also sits under "Truck", are passed
    // over; the first child with a controller and no AIController is taken.
    auto* controller = child->getComponent<lh::VehicleController>();
    if (controller && !controller->AIController) return child.get();
  }
  return nullptr;
}

// The paint's highlights cost too much on the low quality set.
void setPaintFinish(lh::GameObject& truck, bool highlights) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system) return;
  for (const char* part : {"Chassis/Body", "Chassis/Head"}) {
    lh::GameObject* object = truck.find(part);
    auto* renderer = object ? object->getComponent<lh::MeshRenderer>() : nullptr;
    lh::MaterialDesc* material =
        renderer ? system->renderer().material(renderer->sharedMaterial()) : nullptr;
    if (!material) continue;
    // The keyword is a negative one: showing highlights means disabling it. The float is set to
    // agree, so keyword and property never tell different stories.
    if (highlights) {
      material->disableKeyword("_SPECULARHIGHLIGHTS_OFF");
    } else {
      material->enableKeyword("_SPECULARHIGHLIGHTS_OFF");
    }
    material->setFloat("_SpecularHighlights", highlights ? 1.0f : 0.0f);
  }
}

// Null is accepted, so the result of a find can be passed straight in; a missing object or
// component is simply skipped.
template <class T>
void remove(lh::GameObject* object) {
  if (T* component = object ? object->getComponent<T>() : nullptr) lh::destroy(*component);
}

void removeObject(lh::GameObject* object) {
  if (object) lh::destroy(*object);
}

}  // namespace

// Both refusals come before the first change, so a refused call leaves cards, saved state and
// scene as they were. After that the order matters: labels, swap, then the map's marker.
void TruckList::Drive(const std::string& Name) {
  if (Name == Prefs::CurrentTruck()) return;
  if (Prefs::IsTrailerContacted()) {
    setShown(panel(), "Warn", true);
    return;
  }
  lh::GameObject* content = gameObject().find("ScrollView/Viewport/Content");
  // Must run before swapTruck, while the saved name is still the old one. Going from Daf to Volvo
  // hides "Daf/Header/Driving" and shows "Volvo/Header/Driving"; after the swap both lines would
  // address Volvo and Daf would keep its label.
  setShown(content, Prefs::CurrentTruck() + "/Header/Driving", false);
  setShown(content, Name + "/Header/Driving", true);
  swapTruck(Name);
  setShown(&gameObject(), "Detail", false);
  // SetNavTruck returns at once while this flag is set, so it has to be cleared for the marker to
  // be rebuilt.
  isNavTruckSet = false;
  SetNavTruck(Name);
  // Comes last, when the new truck and the marker have been built and hold what they need.
  lh::resources::releaseUnused();
}

// Saves the new name, carries over what must outlive the old truck, puts the new model in its
// place, then hands it to followNewTruck and rewireScene.
void TruckList::swapTruck(const std::string& Name) {
  {
    // The gauge still shows the old truck's fuel; it is saved for that truck before the name
    // changes, in one step with it.
    Prefs::Transaction change;
    if (auto* fuel = componentAt<lh::UiImage>("UI/DashBoard/Fuel/Radial"))
      Prefs::Fuel(fuel->fillAmount);
    Prefs::CurrentTruck(Name);
  }
  lh::GameObject* holder = lh::find("Truck");
  lh::GameObject* old = drivenTruck();
  if (!holder) return;
  // The spawner hangs on the old truck and would be destroyed with it. It is parked on the holder,
  // where followNewTruck finds it as "Truck/TrafficSpawner".
  if (lh::GameObject* spawner = old ? old->find("TrafficSpawner") : nullptr)
    spawner->setParent(holder);
  // The pose is copied before the old truck is destroyed; with no old truck the holder's own pose
  // serves.
  const glm::vec3 position = old ? old->transform().position() : holder->transform().position();
  const glm::quat rotation = old ? old->transform().rotation() : holder->transform().rotation();
  if (old) lh::destroy(*old);
  lh::GameObject* truck = lh::resources::instantiate("Truck/" + Name, position, rotation, holder);
  if (!truck) return;
  truck->name(Name);
  followNewTruck(*truck);
  rewireScene(*truck);
}

void TruckList::followNewTruck(lh::GameObject& truck) {
  auto* controller = truck.getComponent<lh::VehicleController>();
  lh::Scene& scene = lh::Engine::instance().scene();
  // A running job has a trailer waiting: Drive has already refused if one was coupled. The link is
  // made from both sides, the controller getting the hitch and the hitch its controller.
  if (Prefs::Job::JobID() != 0 && controller) {
    setShown(&truck, "Static", true);
    lh::GameObject* trailer = scene.findWithTag("Trailer");
    if (auto* hitch = trailer ? trailer->getComponent<lh::VehicleTrailer>() : nullptr) {
      controller->trailer(hitch);
      hitch->towBy(*controller);
    }
  }
  if (auto* arrow = componentAt<lh::FollowTarget>("Truck/Arrow"))
    arrow->target = truck.find("Chassis/Head");
  // Picks up the spawner that swapTruck parked. The local position is zeroed after the new parent
  // is set, so it sits at the truck's origin wherever it was before.
  if (lh::GameObject* spawner = lh::find("Truck/TrafficSpawner")) {
    spawner->setParent(&truck);
    spawner->transform().setLocalPosition({0, 0, 0});
  }
  if (auto* traffic = componentAt<lh::TrafficSystem>("TrafficCarsContainer"))
    traffic->refreshPlayerReferences();
  if (auto* damage = componentAt<lh::UiImage>("UI/DashBoard/TruckDamage/Radial"))
    damage->fillAmount = Prefs::TruckDamage();
  // Any quality other than "Low" gets the highlights.
  setPaintFinish(truck, Prefs::Quality() != "Low");
}

// Points the camera, controls, dashboard and map at the new truck. Every piece is optional: one
// that is not in the scene is skipped and the rest are still wired.
void TruckList::rewireScene(lh::GameObject& truck) {
  lh::Scene& scene = lh::Engine::instance().scene();
  lh::GameObject* camera = scene.findWithTag("MainCamera");
  if (auto* view = camera ? camera->getComponent<lh::VehicleCamera>() : nullptr)
    view->setTarget(&truck);
  if (auto* init = camera ? camera->getComponent<drive::Init>() : nullptr) init->SetTruck();
  if (auto* controls = componentAt<truck::MobileButtons>("UI/Controls")) controls->SetController();
  if (auto* buttons = componentAt<truck::DashboardButtons>("UI/DashBoard")) buttons->SetButtons();
  if (auto* inputs = componentAt<truck::DashboardInputs>("UI/DashBoard")) inputs->SetLabels();
  if (auto* map = componentAt<drive::NavigationCamera>("Assets/NavigationCamera"))
    map->target = &truck;
  TruckListLinks::current().setWipers();
  if (auto* controller = truck.getComponent<lh::VehicleController>()) {
    // The new truck arrives with its engine running, so the drive goes on without a start. Any
    // saved gear setting other than "Auto" turns the automatic gear off.
    controller->engineRunning = true;
    controller->fuelInput = 1.0f;
    controller->automaticGear = Prefs::Gear() == "Auto";
  }
}

// ---- the map's marker --------------------------------------------------------------------------

void TruckList::SetNavTruck(const std::string& name) {
  // The flag is set at the very end, so a call that finds no model or no tractor leaves it clear
  // and a later call tries again.
  if (isNavTruckSet) return;
  const std::shared_ptr<const lh::GameObject> model = lh::resources::load("Truck/" + name);
  lh::GameObject* tractor = lh::find("Assets/MenuNavigation/Tractor");
  if (!model || !tractor) return;
  detail::destroyChildren(tractor, "Shadow");
  // Built hidden, so none of the model's parts wakes before it is stripped to a picture.
  lh::GameObject& marker = tractor->addChild(name);
  marker.setActive(false);
  // The pose is local to the tractor object, so the marker moves along with it.
  marker.transform().setLocalScale(glm::vec3(7.0f));
  marker.transform().setLocalPosition({0.0f, 0.0f, 3.94f});
  marker.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
  for (const char* part : {"Chassis", "Wheel Models"}) {
    // Two branches of the model are copied, not its root, so components on the root, such as the
    // vehicle controller, do not reach the menu.
    if (const lh::GameObject* piece = model->find(part)) lh::instantiate(*piece, marker);
  }
  // The copies carry a "(Clone)" suffix, which the paths from here on must include.
  lh::GameObject* head = marker.find("Chassis(Clone)/Head");
  // The joint goes before the rigid body it acts on.
  remove<lh::ConfigurableJoint>(head);
  remove<lh::Rigidbody>(head);
  removeObject(marker.find("Chassis(Clone)/Head/Interior"));
  removeObject(marker.find("Chassis(Clone)/Lights"));
  removeObject(marker.find("Chassis(Clone)/Shadow"));
  // The argument asks for inactive parts too, which is needed because the whole marker is still
  // hidden here.
  for (lh::BoxCollider* box : marker.getComponentsInChildren<lh::BoxCollider>(true))
    lh::destroy(*box);
  // The map camera draws only the map's layer.
  marker.setLayerRecursively(lh::layers::index("MenuMap"));
  // Shown once physics parts are stripped and the layer is set, so the marker first wakes in its
  // final form.
  marker.setActive(true);
  isNavTruckSet = true;
}

}  // namespace lh::garage
