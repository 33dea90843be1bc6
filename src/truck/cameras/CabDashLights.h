#pragma once
// On the cab's gauge panel "Chassis/Head/Interior/Canvas": the dials, their markings and the
// needles glow while the headlights are on, as a real cluster's backlight does, and the warning
// lamps under "Lamps" light with the truck's indicators and beams. It runs only while the
// interior is shown, that is while the cab view is active.
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lh {
class GameObject;
class VehicleController;
}  // namespace lh

namespace lh::truck {

class CabDashLights : public lh::Component {
 public:
  // Self-illumination of the dials' material, in the colour of each surface: the white
  // markings and the needles read at night, the black faces stay black.
  glm::vec4 litGlow{0.85f, 0.85f, 0.85f, 1};
  glm::vec4 darkGlow{0.12f, 0.12f, 0.12f, 1};  // by day: still legible in the cab's shade

  // Whether the backlight is on now.
  bool lit() const { return lit_; }

  void awake() override;
  void onEnable() override;
  // After the routines of the frame: the indicators blink in one.
  void lateUpdate() override;

 private:
  void setGlow(bool lit);
  static void showLamp(lh::GameObject* lamp, bool on);
  static bool shown(const lh::GameObject* lamp);

  lh::Ref<lh::VehicleController> vehicle_;
  // Found once: the panel's warning lamps and the truck's indicator lamps they follow.
  lh::Ref<lh::GameObject> headLight_, highBeam_, indicatorLeft_, indicatorRight_;
  lh::Ref<lh::GameObject> truckIndicatorLeft_, truckIndicatorRight_;
  lh::MaterialHandle dials_;
  bool lit_ = false;
  bool glowSet_ = false;  // the material has had one of the two glows since the panel was shown
};

}  // namespace lh::truck
