#pragma once
// The road traffic around the player: cars that drive the lanes of a LaneNetwork, follow one
// another with the intelligent driver model, take turns at junctions, give way to the player's
// truck and whatever else stands in a lane, and are spawned and removed around the
// TrafficSpawner as it follows the player. It sits on "TrafficCarsContainer", the object that
// holds the cars.
//
// Each fixed step, before the physics: the lanes' occupants are gathered, every driver chooses
// his acceleration from the same snapshot (so the order of the cars changes nothing), then all
// move and their kinematic bodies are carried to the new places. An autodriven vehicle takes
// part like a car but moves by its own physics, steered through its controls.
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/LaneTraffic.h"
#include "platform/traffic/TrafficCarModels.h"
#include "platform/traffic/TrafficHealth.h"

#include <memory>
#include <vector>

namespace lh {

class GameObject;
class TrafficAutopilot;
class TrafficCar;
class TrafficSpawner;

class TrafficSystem : public Component {
 public:
  int seed = 7;
  bool lightsAtNight = true;  // headlights follow the scene's sky

  // The lanes to drive; cars already out are removed (they stood on the old lanes).
  void setNetwork(LaneNetwork network);
  const LaneNetwork& network() const { return network_; }
  // The kinds the spawner draws from (built when the component wakes).
  const std::vector<TrafficKind>& kinds() const { return kinds_; }

  // The cars under this object, the knocked ones too.
  std::vector<TrafficCar*> cars() const;
  // A car of `kind` in paint `paint` with its front at `distance` along `lane`, driving at
  // `speed`; nullptr when the place is not clear (another car, or any body standing there).
  TrafficCar* spawn(std::size_t kind, std::size_t paint, LaneId lane, float distance, float speed);
  // Whether a vehicle of `length` could stand with its front at `distance` on `lane`.
  bool placeIsClear(LaneId lane, float distance, float length) const;
  void despawn(TrafficCar& car);
  void despawnAll();
  // Every car looks for the player's vehicle again (after the player's truck was replaced).
  void refreshPlayerReferences();

  // The same drivers drive `vehicle` (an object with a VehicleController) along the lanes for
  // `seconds` of game time (negative: until stopAutodrive), along `plannedRoads` where it can.
  // False when the vehicle stands on no lane.
  bool startAutodrive(GameObject& vehicle, float seconds,
                      const std::vector<RoadEdgeId>& plannedRoads = {});
  void stopAutodrive();
  TrafficAutopilot* autopilot() const;
  // Metres vehicles have been autodriven since the scene began.
  double autodrivenMetres() const { return autodriven_; }

  RandomGenerator& random() { return random_; }
  const LaneTraffic& laneTraffic() const { return traffic_; }
  const TrafficHealth& health() const { return health_; }

  // The running scene's system, or nullptr.
  static TrafficSystem* current();

  void awake() override;
  void onDestroy() override;
  void fixedUpdate() override;
  void update() override;

 private:
  struct Mover;
  std::vector<Mover> movers();
  void gather(const std::vector<Mover>& movers);
  void addObstacles(const GameObject& thing, const void* owner);
  void drive(std::vector<Mover>& movers, float dt);
  float desiredSpeed(const Mover& mover) const;
  bool isNight() const;

  LaneNetwork network_;
  LaneTraffic traffic_;
  TrafficHealth health_;
  RandomGenerator random_;
  std::vector<TrafficKind> kinds_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  Ref<TrafficSpawner> spawner_;
  Ref<TrafficAutopilot> autopilot_;
  double nextSpawnCheck_ = 0.0;
  double nextHealthCheck_ = 0.0;
  int healthSlice_ = 0;  // of the pass under way
  double nextLightCheck_ = 0.0;
  bool night_ = false;
  double autodriven_ = 0.0;
};

}  // namespace lh
