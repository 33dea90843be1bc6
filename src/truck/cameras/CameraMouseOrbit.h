#pragma once
// The orbit view (view 1 of the main camera's VehicleCamera): circles the truck at a distance.
// The player turns it by dragging on the orbit area and changes the distance with two fingers;
// it follows the truck's heading with damping and, with a trailer connected, pulls back while it
// looks along the trailer. Other parts reach it through orbitView() (DrivingCameras.h) to call
// SetTrailer and to read distance and _distance.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleCamera.h"

namespace lh {
class HoldButton;
}

namespace lh::truck {

class CameraMouseOrbit : public lh::VehicleCameraView {
 public:
  float distance = 10;           // wanted distance chosen by the player
  float minVerticalAngle = -20;  // lowest pitch, degrees; rises with the distance
  float maxVerticalAngle = 80;
  float horizontalSpeed = 5;
  float verticalSpeed = 2.5f;
  float orbitDamping = 4;  // per second, following the truck's heading
  float minDistance = 5;
  float maxDistance = 50;
  float distanceSpeed = 10;  // wheel zoom; also how fast the pitch limit follows
  float distanceDamping = 4;
  float m_orbitX = 0;                // yaw offset asked for, degrees
  float m_orbitY = 15;               // pitch asked for, degrees
  float m_orbitDistance = 0;         // distance now used
  bool orbit = true;                 // false freezes the view (the in-game menu while open)
  float wantedYawRotationAngle = 0;  // smoothed heading of the truck, degrees
  float orjYlimit = 0;               // minVerticalAngle as configured
  float x = 0;                       // smoothed yaw offset
  float y = 15;                      // smoothed pitch
  glm::quat CurrentRotation{1, 0, 0, 0};
  // The area that must be held to orbit; "UI/OrBitArea" when the scene sets none.
  lh::Ref<lh::HoldButton> orbitArea;
  bool isEditor = false;
  float _horizontalSpeed = 0;  // horizontalSpeed x Resolution
  float _verticalSpeed = 0;
  float trailerMinDistance = 15;  // the trailer's MinDistance
  bool isTrailerAttached = true;
  float _distance = 0;  // extra distance for the trailer now used
  lh::Ref<lh::GameObject> trailer;
  lh::Touch t;  // the touch used this frame

  // Looks for a connected trailer: the object tagged "Trailer" while IsTrailerContacted.
  void SetTrailer();

  void Initialize(lh::GameObject& self) override;
  void Update(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset,
              float z) override;

 private:
  void readInput();
  void driftBehind(const lh::GameObject& target, float dt);
  void orbitWithTouch(const lh::Touch& touch);
  void pinch(const lh::Touch& first, const lh::Touch& second);
  void applyLimits();
  void smooth(float dt);
  void followTrailer(const lh::GameObject& self);
  void followDistanceAndPitch(float dt);
  void followHeading(const lh::GameObject& target, float dt);
  void place(lh::GameObject& self, const lh::GameObject& target);

  lh::Ref<lh::GameObject> self_;  // the camera, for the scene SetTrailer searches
};

}  // namespace lh::truck
