#pragma once
// The minimap's camera: behind and above the truck, turning after it, it draws the roads and
// the route line about 11.5 times a second of game time into its own picture, which the
// minimap "UI/NavMask/Masked" shows. The map arrow marks the truck, turned as the truck is.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lh {
class Camera;
}

namespace lh::drive {

class NavigationCamera : public lh::Component {
 public:
  lh::Ref<lh::Camera> cam;            // this camera, found on start
  lh::Ref<lh::GameObject> target;     // the truck (the object with the VehicleController)
  lh::Ref<lh::GameObject> arrow;      // the truck's mark on the map (scene content)
  float currentRotationAngle = 0.0f;  // the camera's yaw, degrees
  float distance = 80.0f;             // behind the truck
  float height = 70.0f;               // above the truck
  double shortWait = 0.0866667;       // game seconds between pictures

  static constexpr int kPictureSize = 512;
  static constexpr float kTurnRate = 15.0f;  // share of the turn per second of frame time

  void start() override;
  void onDestroy() override;

  // Turns towards the truck, follows it and moves the arrow onto it (without drawing).
  void follow();

 private:
  lh::Routine renderLoop();
  void makePicture();
  lh::TextureHandle picture_;
};

}  // namespace lh::drive
