#pragma once
// The traffic's vehicles, built from procedural parts as content entries: a hatchback, a saloon,
// a van and an articulated lorry, each a template the spawner copies, and the paints they wear.
// Every model has the parts TrafficCar describes.
//
// On the road a car is drawn in as few calls as it can be: the whole car is one mesh, its paint
// baked into the vertex colours (a mesh per kind and paint, shared by every car that wears it),
// and all its lamps that light up together are one more. The template itself keeps its wheels
// apart, for a close-up where they roll.
#include <nlohmann/json.hpp>

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

namespace lh {

class GameObject;

struct TrafficKind {
  std::string name;
  float share = 1.0f;    // how often it is drawn against the others
  nlohmann::json entry;  // the template, its wheels apart, in the first paint
  // The mesh of the whole car, wheels and all, in each paint of trafficPaints().
  std::vector<nlohmann::json> bodies;
};

// The kinds, in a fixed order.
std::vector<TrafficKind> trafficKinds();
// The paints (linear colours); a lorry's cab wears them too, its trailer stays white.
std::vector<glm::vec4> trafficPaints();
// A detached template of the kind, ready to copy.
std::unique_ptr<GameObject> buildTrafficTemplate(const TrafficKind& kind);

}  // namespace lh
