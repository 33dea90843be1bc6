/*
 * Runs the traffic in fixed steps: it tops up and clears the cars, lists everything that drives by
 * lanes, enters those vehicles and the obstacles on the lanes into a shared lane picture, and then
 * accelerates and moves each one by that picture. The cars are children of this object, copied
 * from templates built once at waking. One other vehicle can be driven by an autopilot, which
 * shares the network, the random generator and the rules of following. The lane picture is rebuilt
 * in each step before it is asked for leaders and junction rights. Lights are set apart from this,
 * in the ordinary update.
 */
#include "platform/traffic/TrafficSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderContent.h"
#include "platform/sky/SkyCycle.h"
#include "platform/traffic/TrafficAutopilot.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNavigation.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <exception>

namespace lh {
namespace {

// Something standing this near a lane's centre blocks it: half a lane, half a truck and a hand.
constexpr float kObstacleReach = 2.6f;
constexpr float kObstacleSpacing = 2.5f;  // metres between the points of an outline
constexpr double kSpawnInterval = 0.2;
constexpr double kHealthInterval = 0.25;
constexpr int kHealthSlices = 6;  // fixed steps a pass is spread over
constexpr double kLightInterval = 1.0;
// Below this share of daylight the traffic drives with its lights on.
constexpr float kDusk = 0.4f;

PhysicsWorld* physicsWorld() {
  PhysicsSystem* system = PhysicsSystem::current();
  return system ? &system->world() : nullptr;
}

}  // namespace

// Listed anew in each fixed step, so the bare pointers are not kept beyond it. The owner is the
// vehicle's game object, used as its identity in the lane picture.
struct TrafficSystem::Mover {
  TrafficNavigation* navigation;
  TrafficDriver* driver;
  TrafficCar* car;              // null for an autodriven vehicle
  TrafficAutopilot* autopilot;  // null for a car
  float length;
  const void* owner;
  float acceleration = 0.0f;
};

TrafficSystem* TrafficSystem::current() {
  return Engine::instance().scene().findObjectOfType<TrafficSystem>(true);
}

void TrafficSystem::awake() {
  random_.seed(static_cast<std::uint32_t>(seed));
  kinds_ = trafficKinds();
  templates_.clear();
  for (const TrafficKind& kind : kinds_) {
    try {
      templates_.push_back(buildTrafficTemplate(kind));
    } catch (const std::exception& e) {
      log::error(std::string("traffic model not built: ") + e.what());
      // The empty entry keeps templates_ in step with kinds_, as one index serves both; spawn()
      // refuses such a kind.
      templates_.push_back(nullptr);
    }
  }
  spawner_ = Ref<TrafficSpawner>(Engine::instance().scene().findObjectOfType<TrafficSpawner>(true));
}

// The autopilot is a component of another vehicle, so it has to be ended and removed from there.
void TrafficSystem::onDestroy() { stopAutodrive(); }

void TrafficSystem::setNetwork(LaneNetwork network) {
  // Cars and autopilot hold lane ids of the old network, so they must go before it is replaced.
  despawnAll();
  stopAutodrive();
  network_ = std::move(network);
  traffic_ = LaneTraffic{};
}

// Builds a new list on each call, so callers can despawn cars while going through it. Crashed and
// hidden cars are in it too.
std::vector<TrafficCar*> TrafficSystem::cars() const {
  std::vector<TrafficCar*> list;
  for (const auto& child : gameObject().children()) {
    if (TrafficCar* car = child->getComponent<TrafficCar>()) list.push_back(car);
  }
  return list;
}

// The distance is that of the front; the vehicle would stand from there back over its length.
bool TrafficSystem::placeIsClear(LaneId lane, float distance, float length) const {
  if (lane < 0 || static_cast<std::size_t>(lane) >= network_.size()) return false;
  const TrafficLane& l = network_.lane(lane);
  const auto at = [&](float d) {
    return l.path.positionAt(l.path.relativeAtDistance(std::clamp(d, 0.0f, l.length())));
  };
  const glm::vec3 middle = at(distance - 0.5f * length);
  for (TrafficCar* car : cars()) {
    const TrafficNavigation* nav = car->gameObject().getComponent<TrafficNavigation>();
    const float overall = car->overallLength();
    // A driving car's middle is half its length behind its front on the lanes. A crashed one may
    // have left its lane, so its transform counts instead.
    const glm::vec3 other = nav && nav->placed() && !car->crashed()
                                ? nav->pointAt(network_, -0.5f * overall)
                                : car->transform().position();
    // For a 5 m car and a 17 m lorry the middles must be at least 0.5 * 22 + 3 = 14 m apart.
    if (glm::distance(middle, other) < 0.5f * (overall + length) + 3.0f) return false;
  }
  // Any body standing there: the player's truck, its trailer, whatever the game put down.
  if (const PhysicsWorld* physics = physicsWorld()) {
    // Spheres of 1.6 m radius every 2 m overlap, leaving no gap along the lane. They reach 0.4 m
    // below it, so colliders without a body are passed over.
    for (float d = distance; d >= distance - length; d -= 2.0f) {
      for (const ColliderId hit : physics->overlapSphere(at(d) + glm::vec3(0, 1.2f, 0), 1.6f)) {
        if (!physics->colliderBody(hit).isNull()) return false;
      }
    }
  }
  return true;
}

TrafficCar* TrafficSystem::spawn(std::size_t kind, std::size_t paint, LaneId lane, float distance,
                                 float speed) {
  if (kind >= templates_.size() || !templates_[kind]) return nullptr;
  const TrafficCar* model = templates_[kind]->getComponent<TrafficCar>();
  // The place is tested with the template's length, before anything is copied.
  if (!model || !placeIsClear(lane, distance, model->overallLength())) return nullptr;
  GameObject& copy = instantiate(*templates_[kind], gameObject());
  TrafficCar* car = copy.getComponent<TrafficCar>();
  TrafficNavigation* nav = copy.getComponent<TrafficNavigation>();
  TrafficDriver* driver = copy.getComponent<TrafficDriver>();
  if (!car || !nav || !driver) {
    destroy(copy);
    return nullptr;
  }
  if (const std::vector<nlohmann::json>& bodies = kinds_[kind].bodies; !bodies.empty()) {
    // The paint number wraps round: paint 7 with 3 bodies wears body 1.
    car->wear(meshFromDescription(bodies[paint % bodies.size()]));
  }
  if (car->isTruck) {
    driver->model = DriverModel::truck();
    driver->maxSpeed = 24.5f;  // a lorry's limiter: 88 km/h
    driver->desiredSpeedFactor = random_.range(0.85f, 0.95f);
  } else {
    driver->model = car->length > 5.0f ? DriverModel::van() : DriverModel::car();
    driver->desiredSpeedFactor = random_.range(0.9f, 1.15f);
  }
  // The pose is taken from the navigation, so the car must be placed on its lane first.
  nav->place(network_, lane, distance, random_);
  driver->speed = speed;
  car->applyPose(network_, *nav);
  return car;
}

void TrafficSystem::despawn(TrafficCar& car) { destroy(car.gameObject()); }

void TrafficSystem::despawnAll() {
  for (TrafficCar* car : cars()) despawn(*car);
}

void TrafficSystem::refreshPlayerReferences() {
  for (TrafficCar* car : cars()) car->RefreshPlayer();
}

// A negative time means no limit, as fixedUpdate() counts down only from zero or more. An earlier
// autodrive is ended first, so there is one at a time.
bool TrafficSystem::startAutodrive(GameObject& vehicle, float seconds,
                                   const std::vector<RoadEdgeId>& plannedRoads) {
  stopAutodrive();
  if (network_.empty()) return false;
  TrafficAutopilot& pilot = vehicle.addComponent<TrafficAutopilot>();
  pilot.secondsLeft = seconds;
  if (!pilot.begin(network_, random_, plannedRoads)) {
    destroy(pilot);
    return false;
  }
  autopilot_ = Ref<TrafficAutopilot>(&pilot);
  return true;
}

void TrafficSystem::stopAutodrive() {
  if (TrafficAutopilot* pilot = autopilot_.get()) {
    pilot->end();
    destroy(*pilot);
  }
  autopilot_ = Ref<TrafficAutopilot>();
}

TrafficAutopilot* TrafficSystem::autopilot() const { return autopilot_.get(); }

// Crashed cars are left out, since they no longer follow a lane; gather() enters them as
// obstacles.
std::vector<TrafficSystem::Mover> TrafficSystem::movers() {
  std::vector<Mover> list;
  for (TrafficCar* car : cars()) {
    if (car->crashed()) continue;
    auto* nav = car->gameObject().getComponent<TrafficNavigation>();
    auto* driver = car->gameObject().getComponent<TrafficDriver>();
    if (!nav || !driver || !nav->placed()) continue;
    list.push_back({nav, driver, car, nullptr, car->overallLength(), &car->gameObject()});
  }
  if (TrafficAutopilot* pilot = autopilot_.get()) {
    if (pilot->navigation() && pilot->driver() && pilot->navigation()->placed()) {
      list.push_back({pilot->navigation(), pilot->driver(), nullptr, pilot, pilot->length(),
                      &pilot->gameObject()});
    }
  }
  return list;
}

// Marks the lanes under each solid box by points along its length. All points carry the given
// owner, so that several parts can count as one vehicle.
void TrafficSystem::addObstacles(const GameObject& thing, const void* owner) {
  const Rigidbody* body = thing.getComponentInParent<Rigidbody>();
  const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
  for (const BoxCollider* box : thing.getComponentsInChildren<BoxCollider>()) {
    if (box->isTrigger) continue;
    const Bounds bounds = box->bounds();
    const glm::vec3 centre = 0.5f * (bounds.min + bounds.max);
    const glm::vec3 half = 0.5f * (bounds.max - bounds.min);
    glm::vec3 along = box->transform().forward();
    along.y = 0.0f;
    if (glm::length(along) < 1e-4f) continue;
    along = glm::normalize(along);
    // Half the extent of the bounds along the box's heading: heading (0.6, 0.8) with halves 1 and
    // 3 gives 0.6 + 2.4 = 3 m.
    const float reach = std::abs(along.x) * half.x + std::abs(along.z) * half.z;
    for (float s = -reach; s <= reach + 0.01f; s += kObstacleSpacing) {
      // Lowered to the underside of the bounds, to measure the distance to a lane from near the
      // road and not from the box's middle.
      const glm::vec3 point = centre + along * s - glm::vec3(0, half.y, 0);
      for (const LanePlace& place : network_.placesNear(point, kObstacleReach)) {
        const TrafficLane& lane = network_.lane(place.lane);
        const glm::vec3 tangent = lane.path.tangentAt(lane.path.relativeAtDistance(place.distance));
        // Only the speed along the lane's own direction counts; a body moving against it is
        // entered as standing still.
        traffic_.addObstacle(place, std::max(0.0f, glm::dot(velocity, tangent)), owner);
      }
    }
  }
}

void TrafficSystem::gather(const std::vector<Mover>& list) {
  traffic_.clear(network_);
  std::vector<const GameObject*> players;
  for (const Mover& m : list) {
    traffic_.addVehicle(network_, *m.navigation, m.length, m.driver->speed, m.driver->acceleration,
                        m.owner);
    // Many cars can refer to the same player, whose boxes should be entered once.
    if (m.car && m.car->player &&
        std::find(players.begin(), players.end(), m.car->player.get()) == players.end()) {
      players.push_back(m.car->player.get());
    }
  }
  for (const GameObject* player : players) {
    addObstacles(*player, player);
    if (const auto* controller = player->getComponent<VehicleController>()) {
      if (const VehicleTrailer* trailer = controller->trailer()) {
        // The trailer goes under the player's identity, not its own, so truck and trailer have one
        // owner.
        addObstacles(trailer->gameObject(), player);
      }
    }
  }
  for (TrafficCar* car : cars()) {
    if (car->crashed()) addObstacles(car->gameObject(), &car->gameObject());
  }
  // Sorted once all vehicles and obstacles are in, and before junctions are granted and drive()
  // looks for leaders.
  traffic_.sort();
  std::vector<LaneTraffic::Approach> approaches;
  for (const Mover& m : list) {
    const float stopping = m.driver->model.desiredGap(m.driver->speed, 0.0f) + 10.0f;
    approaches.push_back({m.navigation, m.length, stopping, m.owner});
  }
  traffic_.grantJunctions(network_, approaches);
}

float TrafficSystem::desiredSpeed(const Mover& m) const {
  const TrafficNavigation& nav = *m.navigation;
  const float v = m.driver->speed;
  // Braking distance v²/2b plus 15 m: at 20 m/s with a braking of 2 m/s² that is 115 m. With 40 m
  // left on this lane, the next is looked at for the other 75 m.
  const float ahead = v * v / (2.0f * m.driver->model.comfortableBraking) + 15.0f;
  float limit = network_.advisedSpeed(nav.lane(), nav.distance(), ahead);
  const float remaining = nav.remaining(network_);
  if (remaining < ahead && nav.nextLane() >= 0) {
    limit = std::min(limit, network_.advisedSpeed(nav.nextLane(), 0.0f, ahead - remaining));
  }
  // The driver's own factor scales the advised speed, but the vehicle's top speed is applied after
  // it and holds regardless.
  return std::min(m.driver->maxSpeed, limit * m.driver->desiredSpeedFactor);
}

// Works out all accelerations before anything moves, so no vehicle decides on positions already
// changed in this step.
void TrafficSystem::drive(std::vector<Mover>& list, float dt) {
  for (Mover& m : list) {
    const float v = m.driver->speed;
    const float range = std::max(80.0f, m.driver->model.desiredGap(v, 0.0f) + 40.0f);
    const std::optional<Leader> leader = traffic_.leaderOf(network_, *m.navigation, m.owner, range);
    m.acceleration = m.driver->model.acceleration(v, desiredSpeed(m), leader);
    m.driver->waiting = traffic_.waiting(m.owner);
  }
  for (Mover& m : list) {
    if (m.autopilot) {
      m.autopilot->drive(network_, random_, m.acceleration, dt);
      // The vehicle moves by itself, so its real speed is read back and not computed from the
      // wanted acceleration.
      m.driver->speed = m.autopilot->forwardSpeed();
      autodriven_ += m.driver->speed * dt;
      m.driver->acceleration = m.acceleration;
      continue;
    }
    const float v = m.driver->speed;
    const float next = std::max(0.0f, v + m.acceleration * dt);
    // Moves by the mean of old and new speed: from 10 to 9.9 m/s in 0.05 s makes 0.4975 m. The
    // floor at zero above keeps a braking car from rolling backwards.
    m.navigation->advance(network_, 0.5f * (v + next) * dt, random_);
    m.driver->speed = next;
    m.driver->acceleration = m.acceleration;
    m.car->applyPose(network_, *m.navigation);
  }
}

bool TrafficSystem::isNight() const {
  const SkyCycle* sky = Engine::instance().scene().findObjectOfType<SkyCycle>();
  return lightsAtNight && sky && sky->dayFactor() < kDusk;
}

void TrafficSystem::fixedUpdate() {
  if (network_.empty()) return;
  const float dt = Time::deltaTime();
  const double now = Time::timeAsDouble();
  if (TrafficAutopilot* pilot = autopilot_.get(); pilot && pilot->secondsLeft >= 0.0f) {
    pilot->secondsLeft -= dt;
    if (pilot->secondsLeft <= 0.0f) stopAutodrive();
  }
  if (TrafficSpawner* spawner = spawner_.get(); spawner && now >= nextSpawnCheck_) {
    nextSpawnCheck_ = now + kSpawnInterval;
    // Below half the wanted number the whole count may come in one go, otherwise two per check.
    // With 30 wanted, the change comes at 15 cars.
    const bool filling = static_cast<int>(cars().size()) < spawner->carCount / 2;
    spawner->maintain(*this, filling ? spawner->carCount : 2);
  }
  // A car the game hid (the road cleared for a rescued truck) is gone for good.
  for (TrafficCar* car : cars()) {
    if (!car->gameObject().activeSelf()) despawn(*car);
  }
  // Listed after spawning and despawning, so new cars are driven in this same step.
  std::vector<Mover> list = movers();
  gather(list);
  drive(list, dt);
  // A pass over every car at once held back the frame it fell in: it is spread over steps.
  if (healthSlice_ > 0 || now >= nextHealthCheck_) {
    if (healthSlice_ == 0) nextHealthCheck_ = now + kHealthInterval;
    health_.checkSlice(network_, cars(), physicsWorld(), healthSlice_, kHealthSlices);
    healthSlice_ = (healthSlice_ + 1) % kHealthSlices;
  }
}

void TrafficSystem::update() {
  const double now = Time::timeAsDouble();
  // Daylight is looked up once a second and remembered; brake lights follow the driver in every
  // update.
  if (now >= nextLightCheck_) {
    nextLightCheck_ = now + kLightInterval;
    night_ = isNight();
  }
  for (TrafficCar* car : cars()) {
    const TrafficDriver* driver = car->gameObject().getComponent<TrafficDriver>();
    if (!driver || car->crashed()) continue;
    car->showLights(night_, driver->braking());
  }
}

}  // namespace lh
