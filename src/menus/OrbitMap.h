#pragma once
// The map picture "Nav/RawImage" of the navigation panel: shows what the menu map camera
// "MenuNavCam" sees and lets the player pan it with one finger (or the mouse), pinch it with two
// and zoom it with the mouse wheel. The job board aims the map by writing m_orbitX, m_orbitY
// and distance directly; the next SetOrbit keeps them inside the limits.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace lh {
struct Touch;
}

namespace lh::menus {

class OrbitMap : public lh::Component, public lh::PointerHandler {
 public:
  float m_orbitX = 1039.0f;
  float m_orbitY = -1065.0f;
  float zoomFactor = 0.0f;
  float MinX = 790.0f, MaxX = 1200.0f;
  float MinY = -1500.0f, MaxY = -1245.0f;
  float MinD = 40.0f, MaxD = 90.0f;
  lh::Ref<lh::GameObject> NavCam;  // the rig; its child "MenuNavCam" is the camera
  bool clicked = false;
  float horizontalSpeed = 20.0f, verticalSpeed = 20.0f;
  float distanceSpeed = 50.0f;
  float distance = 70.0f;  // the camera's field of view, degrees

  // One notch of the mouse wheel, in the units the zoom formula takes: a notch zooms
  // distanceSpeed x 10 x this = 5 degrees.
  static constexpr float kWheelPerNotch = 0.01f;
  static constexpr float kTouchPanScale = 0.1f;
  static constexpr float kPinchScale = 0.6f;

  // Applies the limits and places the rig and the camera's field of view.
  void SetOrbit();

  void awake() override;
  void update() override;

  unsigned pointerEvents() const override { return lh::kPointerPress; }
  void onPointerDown(const lh::PointerEvent&) override { clicked = true; }
  void onPointerUp(const lh::PointerEvent&) override { clicked = false; }

 private:
  void readTouches();
  void readWheel();
  void pan(const lh::Touch& touch);
  void showCameraPicture();
};

// The menu map rig's path in the driving scene.
inline constexpr const char* kMenuMapRig = "Assets/MenuNavigation/NavCamPivot/NavCam";

}  // namespace lh::menus
