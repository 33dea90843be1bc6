#pragma once
// One vehicle of the traffic: its measures, its player reference and how it shows and reacts.
// The object holds "Chassis" (the body, painted in its mesh's colours), "Player Sensor" (the
// solid box the player's truck meets), "Wheels" with "FL", "FR", "RL", "RR", "Lights" with
// "Night" (head and rear lamps) and "Brake", and for a truck with a trailer a "Trailer" with its
// own "Chassis". Its origin stands on the road midway under the car; +z is forward.
//
// On the road it wears one mesh for the whole car, wheels and all, and is drawn in one call (and
// one more for its shadow): at a car's distance from the truck's cameras a rolling wheel shows
// no more than one that stands still.
//
// While it drives the body is kinematic and follows the lane exactly: it costs the physics
// nothing but its broad-phase box. Hit by a body that moves by itself (the player's truck), it
// becomes a plain dynamic body with the speed it had, slides to a stop and drives no more.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace lh {

class GameObject;
class LaneNetwork;
class Rigidbody;
class TrafficNavigation;

class TrafficCar : public Component {
 public:
  // ---- measures (model space, metres) ----
  bool isTruck = false;  // a lorry (drawn with the truck shaders in every quality)
  float length = 4.4f;
  float width = 1.8f;
  float frontAxle = 1.35f;  // z of the axles
  float rearAxle = -1.3f;
  float hitch = 0.0f;          // z of the king pin on a tractor (with a trailer only)
  float trailerAxle = 0.0f;    // metres from the king pin back to the trailer's axles; 0: none
  float trailerLength = 0.0f;  // overall, from the king pin's front overhang to its rear
  std::string playerTag = "Player";

  // The vehicle the car gives way to: the player's, found by its tag (its root object, the one
  // that drives). Refresh after the player's vehicle was replaced.
  Ref<GameObject> player;
  void RefreshPlayer();

  bool hasTrailer() const { return trailerAxle > 0.0f; }
  // Metres from the front bumper to the rear of the car or of its trailer.
  float overallLength() const;
  bool crashed() const { return crashed_; }

  // Places the car (and its trailer) on the lane where its navigation stands.
  void applyPose(const LaneNetwork& network, const TrafficNavigation& navigation);
  // Puts on the mesh of the whole car in its paint, in place of the body and its wheels apart.
  void wear(MeshHandle body);
  void showLights(bool night, bool braking);
  // Stops driving and hands the body to the physics with this velocity.
  void crash(const glm::vec3& velocity);

  void awake() override;
  void onCollisionEnter(const Collision& collision) override;

 private:
  Ref<Rigidbody> body_;
  Ref<GameObject> trailer_, nightLamps_, brakeLamps_;
  bool crashed_ = false;
  int lightState_ = -1;
};

}  // namespace lh
