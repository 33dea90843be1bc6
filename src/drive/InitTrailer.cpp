// The held job's trailer: made from its resource under "Truck", then either hitched to the
// truck as it was when the drive was saved, or left waiting at the pickup's trailer spot.
#include "drive/DrivingScene.h"
#include "drive/Hitch.h"
#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

#include <stdexcept>

namespace lh::drive {

using lh::GameObject;

namespace {

// Writes into the shared material's description, so whatever else uses that material changes with
// it. No render system or no material means no change.
void setShader(const GameObject* object, const std::string& shader) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  const lh::MaterialHandle material = firstSharedMaterial(object);
  if (!system || !material) return;
  if (lh::MaterialDesc* desc = system->renderer().material(material)) desc->shader = shader;
}

void setStaticShown(GameObject* vehicle, bool shown) {
  if (GameObject* parts = vehicle ? vehicle->find("Static") : nullptr) parts->setActive(shown);
}

// Tests in the area's local space, so a turned or scaled area works too. A box of size 10 reaches
// 5 units either side of its centre, faces included; an area without a box contains nothing.
bool insideBox(const GameObject& area, glm::vec3 world) {
  const lh::BoxCollider* box = area.getComponent<lh::BoxCollider>();
  if (!box) return false;
  const glm::vec3 local = area.transform().inverseTransformPoint(world) - box->center;
  return glm::all(glm::lessThanEqual(glm::abs(local), box->size * 0.5f));
}

// Whether the truck's traffic collider stands within `radius` of a point.
bool playerTrafficNear(const GameObject& truck, glm::vec3 point, float radius) {
  const GameObject* traffic = truck.find("PlayerTraffic");
  if (!traffic) {
    // The collider may sit one level deeper, under a child, so each child is searched when the
    // direct lookup fails.
    for (const auto& child : truck.children()) {
      if ((traffic = child->find("PlayerTraffic"))) break;
    }
  }
  return traffic && glm::distance(traffic->transform().position(), point) < radius;
}

void putOnLayerRecursively(GameObject* object, int layer) {
  if (object) object->setLayerRecursively(layer);
}

}  // namespace

// Creates the trailer and registers it before placing it: the hitch routine reads the trailer
// member, and the vehicle controller is given its trailer component. A missing model throws before
// any of that state changes.
void Init::SpawnTrailer() {
  GameObject* copy =
      lh::resources::instantiate("Trailer/" + state::Prefs::Job::Name(), lh::find("Truck"));
  if (!copy) throw std::runtime_error("no trailer model '" + state::Prefs::Job::Name() + "'");
  copy->name(state::Prefs::Job::Name());
  trailer = copy;
  if (lh::VehicleController* controller = vehicle()) {
    if (auto* hitch = copy->getComponent<lh::VehicleTrailer>()) controller->trailer(hitch);
  }
  // The component is made by its registered name, with isTrailer preset to true.
  addRegisteredComponent(*copy, "TruckDamage", {{"isTrailer", true}});

  // Any quality other than "Low" gets the Standard shader. Below, the body and its direct children
  // are switched, not deeper levels.
  const std::string shader = state::Prefs::Quality() == "Low" ? "Mobile/Diffuse" : "Standard";
  if (GameObject* body = copy->find("Chassis/Body")) {
    setShader(body, shader);
    for (const auto& part : body->children()) setShader(part.get(), shader);
  }
  setText("UI/DashBoard/BottomBg/CurrentJob",
          "To: " + state::Prefs::Job::To() + ", " +
              state::KoraTools::MoneyStr(state::Prefs::Job::Reward()));

  if (state::Prefs::IsTrailerContacted()) {
    restoreCoupledTrailer(*copy);
  } else {
    waitTrailerAtPickup(*copy);
  }
  // Applies when the vehicle camera is in view 0. Just the chassis and the wheels change layer;
  // the trailer's other children keep theirs.
  if (vcc && vcc->viewIndex() == 0 && lh::Engine::instance().scene().findWithTag("Trailer")) {
    const int defaultLayer = lh::layers::index("Default");
    putOnLayerRecursively(copy->find("Chassis"), defaultLayer);
    putOnLayerRecursively(copy->find("Wheel Models"), defaultLayer);
    setShownAt(copy, "Chassis/Shadow", true);
  }
}

// Puts the scene back into the coupled state. The isTrailer flag set here also makes the
// introduction use the orbit view's distance instead of 10.
void Init::restoreCoupledTrailer(GameObject& trailerObject) {
  isTrailer = true;
  setStaticShown(truck.get(), false);
  setStaticShown(&trailerObject, false);
  const glm::quat saved = state::Prefs::LastTrailerRotation();
  // A rotation within about 0.16 degrees of identity counts as not saved. The absolute value is
  // needed because q and -q are the same rotation. The trailer then takes the truck's rotation and
  // stands straight behind it.
  const bool unset = std::abs(glm::dot(saved, glm::quat(1, 0, 0, 0))) > 0.999999f;
  const glm::quat rotation = unset || !RememberPosition ? truck->transform().rotation() : saved;

  // Bodies join the physics world at the next fixed step; until the hitch can make its joint
  // the trailer already stands where it belongs, and the first frame completes the hitch.
  const bool hitched = hitchTrailer(*truck, trailerObject, rotation);
  // The first attempt can fail while the bodies are missing. An active controller retries by
  // routine; an inactive one records the need in hitchPending_.
  if (!hitched && isActiveAndEnabled()) {
    startRoutine(hitchWhenBodiesExist(), "hitchWhenBodiesExist");
  } else if (!hitched) {
    hitchPending_ = true;
  }
  InitLinks::current().setTrailer(&trailerObject);
}

// Tries once a frame for at most ten frames, keeping the rotation the trailer already has. Both
// vehicles are tested after every wait, as either may be gone by then.
lh::Routine Init::hitchWhenBodiesExist() {
  for (int tries = 0; tries < 10; ++tries) {
    co_await lh::nextFrame();
    if (!truck || !trailer) co_return;
    if (hitchTrailer(*truck, *trailer, trailer->transform().rotation())) co_return;
  }
}

// Parks the uncoupled trailer at the job's origin city, first making room if the truck stands
// there.
void Init::waitTrailerAtPickup(GameObject& trailerObject) {
  const std::string spots = "Areas/SpawnPoints/";
  GameObject* trailerSpot = lh::find(spots + state::Prefs::Job::From() + "/TrailerSpawn");
  // A truck within 7 units would overlap the arriving trailer, so it goes to the truck spawn of
  // the current city before the trailer is placed.
  if (trailerSpot && truck && playerTrafficNear(*truck, trailerSpot->transform().position(), 7)) {
    if (GameObject* truckSpot = lh::find(spots + state::Prefs::CurrentCity() + "/TruckSpawn")) {
      teleport(*truck, truckSpot->transform().position(), truckSpot->transform().rotation());
    }
  }
  // A kinematic body is not moved by forces or collisions, so the waiting trailer stays on its
  // spot when bumped.
  if (auto* body = trailerObject.getComponent<lh::Rigidbody>()) body->isKinematic = true;
  if (trailerSpot)
    teleport(trailerObject, trailerSpot->transform().position(),
             trailerSpot->transform().rotation());
  setStaticShown(truck.get(), true);
  setStaticShown(&trailerObject, true);

  GameObject* pickup = lh::find("Areas/DeliverAreas/" + state::Prefs::Job::From());
  // A truck already inside the pickup area needs no arrow. If the area is not found, the arrow is
  // still set.
  if (!truck || (pickup && insideBox(*pickup, truck->transform().position()))) return;
  pointGuideArrow(trailerObject, truck->find("Chassis/Head"));
}

}  // namespace lh::drive
