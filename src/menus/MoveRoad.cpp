/*
 * Moves the scenery and one passing car in a single endless routine. start prepares the car copies
 * before launching UpdateRoad, because each step's moveCar picks from trafficSpawned. Each step
 * wraps and shifts the three strips, then either advances the running car or rolls for a new one.
 * isTrafficRunning and selectedTraffic carry the car's state between steps, so at most one car is
 * out at a time.
 */
#include "menus/MoveRoad.h"

#include "menus/WelcomeInit.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficCarModels.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNavigation.h"

namespace lh::menus {
namespace {

const glm::vec3 kCarStart{-4.0f, -1.94f, -60.0f};
constexpr float kCarEnd = 20;
constexpr float kCarSpeed = 15;

template <class T>
void destroyAll(lh::GameObject& root) {
  for (T* component : root.getComponentsInChildren<T>(true)) lh::destroy(*component);
}

// Takes off driving, physics and collision, leaving a model that moveCar can place through its
// transform alone.
void stripCar(lh::GameObject& car) {
  destroyAll<lh::TrafficCar>(car);
  destroyAll<lh::TrafficDriver>(car);
  destroyAll<lh::TrafficNavigation>(car);
  destroyAll<lh::Rigidbody>(car);
  destroyAll<lh::Collider>(car);
}

// Falls back to 240 when the scene has no such camera or the camera has no WelcomeInit.
float spinOfScene() {
  lh::GameObject* camera = lh::find("Bg/RenderCam");
  WelcomeInit* welcome = camera ? camera->getComponent<WelcomeInit>() : nullptr;
  return welcome ? welcome->spin : 240.0f;
}

}  // namespace

void wrapAndMove(const std::vector<lh::Ref<lh::GameObject>>& pieces, float behind, float front,
                 float distance) {
  for (const lh::Ref<lh::GameObject>& piece : pieces) {
    if (!piece) continue;
    lh::Transform& t = piece->transform();
    // The jump also resets x and y to 0, and the piece still moves in the same step: a road piece
    // at -166 goes to 83 and, unrotated with a distance of 0.5, ends at 82.5.
    if (t.localPosition().z <= behind) t.setLocalPosition({0, 0, front});
    t.setLocalPosition(t.localPosition() - t.localRotation() * glm::vec3(0, 0, distance));
  }
}

void MoveRoad::start() {
  prepareTraffic();
  startRoutine(UpdateRoad(), "UpdateRoad");
}

// The copies are made with their holder hidden, so no traffic part wakes before it is removed.
void MoveRoad::prepareTraffic() {
  lh::GameObject* holder = gameObject().find("Traffic");
  if (!holder) holder = &gameObject().addChild("Traffic");
  holder->setActive(false);
  if (traffic.empty()) {
    for (const lh::TrafficKind& kind : lh::trafficKinds()) {
      lh::GameObject& made = holder->adoptChild(lh::buildTrafficTemplate(kind));
      // Templates are hidden one by one, so they stay out of sight when the holder is shown again
      // below.
      made.setActive(false);
      traffic.push_back(&made);
    }
  }
  trafficSpawned.clear();
  for (const lh::Ref<lh::GameObject>& model : traffic) {
    if (!model) continue;
    lh::GameObject& copy = lh::instantiate(*model, *holder);
    stripCar(copy);
    copy.transform().setLocalPosition(kCarStart);
    spinWheels(copy.find("Wheels"), {"FL", "RL"}, spinOfScene());
    // Each copy is hidden itself before the holder is shown; moveCar later shows just the selected
    // one.
    copy.setActive(false);
    trafficSpawned.push_back(&copy);
  }
  holder->setActive(true);
}

lh::Routine MoveRoad::UpdateRoad() {
  while (true) {
    const float dt = lh::Time::deltaTime();
    wrapAndMove(roads, -166, 83, roadSpeed * dt);
    wrapAndMove(mountains, -1800, 600, mountainSpeed * dt);
    wrapAndMove(trees, -380, 380, treeSpeed * dt);
    moveCar(dt);
    co_await lh::waitSeconds(w);
  }
}

void MoveRoad::moveCar(float dt) {
  // If the selected car no longer exists, the flag alone doesn't block traffic: the step falls
  // through to a new roll.
  if (isTrafficRunning && selectedTraffic) {
    lh::Transform& car = selectedTraffic->transform();
    // An unrotated car covers the 80 units from z -60 to 20 at 15 a second, so a pass takes about
    // 5.3 seconds. It is put back at the start before hiding, ready for its next turn.
    if (car.localPosition().z >= kCarEnd) {
      car.setLocalPosition(kCarStart);
      selectedTraffic->setActive(false);
      isTrafficRunning = false;
      return;
    }
    car.setLocalPosition(car.localPosition() +
                         car.localRotation() * glm::vec3(0, 0, kCarSpeed * dt));
    return;
  }
  // One value in the range starts a car, so most steps end here and the gaps between cars vary.
  if (trafficSpawned.empty() || lh::Random::range(0, 1000) != 7) return;
  selectedTraffic = trafficSpawned[std::size_t(lh::Random::range(0, int(trafficSpawned.size())))];
  if (!selectedTraffic) return;
  selectedTraffic->setActive(true);
  isTrafficRunning = true;
}

}  // namespace lh::menus
