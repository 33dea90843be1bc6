#pragma once
// The traffic's vehicles, built from procedural parts as content entries: a hatchback, a saloon,
// a van and an articulated lorry, each a template the spawner copies, and the paints they wear.
// Every model has the parts TrafficCar describes.
#include <nlohmann/json.hpp>

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace lh {

class GameObject;

struct TrafficKind {
  std::string name;
  float share = 1.0f;  // how often it is drawn against the others
  nlohmann::json entry;
};

// The kinds, in a fixed order.
std::vector<TrafficKind> trafficKinds();
// The paints (linear colours); a lorry's cab wears them too, its trailer stays white.
std::vector<glm::vec4> trafficPaints();
// The material a car of paint `index` wears on its "Chassis".
nlohmann::json trafficPaintMaterial(std::size_t index);
// A detached template of the kind, ready to copy.
std::unique_ptr<GameObject> buildTrafficTemplate(const TrafficKind& kind);

}  // namespace lh
