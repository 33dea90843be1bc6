#pragma once
// The place traffic lives around: it rides on the player's truck ("TrafficSpawner" under it) and
// keeps the wanted number of cars on the lanes within `radius`, ahead and behind. New cars appear
// out of the camera's sight where a place allows it (behind the camera or lost in the haze far
// off), never on another car or any body; cars beyond `despawnRadius` are removed.
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace lh {

class TrafficSystem;

class TrafficSpawner : public Component {
 public:
  int carCount = 30;
  float radius = 420.0f;
  float despawnRadius = 560.0f;
  float minimumDistance = 90.0f;  // never spawned nearer than this
  float hiddenBeyond = 320.0f;    // farther than this a car counts as out of sight
  float spacing = 40.0f;          // metres of lane kept clear ahead of and behind a new car

  // Removes the cars that are too far and adds at most `newCars` where there are too few.
  void maintain(TrafficSystem& system, int newCars);
  // Whether the scene's main camera could see a car at `place`.
  bool inSight(const glm::vec3& place) const;

 private:
  bool trySpawn(TrafficSystem& system, bool hiddenOnly);
  std::size_t pickKind(TrafficSystem& system) const;
};

}  // namespace lh
