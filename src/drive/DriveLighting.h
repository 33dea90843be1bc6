#pragma once
// The picture of the drive kept in step with the time of day and the player's quality settings,
// a part of the driving scene's controller Init: the reflection cube map (captured a face a
// frame), the reflection intensity, cab glow, street lamps and windows at night, the night
// exposure, sun light and bloom following the sky every `shortWait`, the post effects chosen in
// the settings, and a lower rendering resolution on request. Its routine runs on the controller,
// on the main camera.
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace lh {
class PostEffects;
}  // namespace lh

namespace lh::drive {

class Init;

class DriveLighting {
 public:
  explicit DriveLighting(Init& owner) : owner_(owner) {}

  lh::Ref<lh::PostEffects> behaviour;
  bool isColorGradingOn = false, isBloomOn = false;
  float exposure = 0;
  bool daySet = false, nightSet = false;
  bool isEnabled = true;   // the sun light is on
  bool isInterior = true;  // the cab's glow follows the fog colour
  float lerp = 0;          // the sky's day factor at the last update
  float shortWait = 1;     // seconds between updates

  // The first frame: the reflections rendered and the updates every `shortWait` started.
  void start();
  void RenderCubeMap();
  void UpdateReflectionIntensity();
  void _setPostEffects();
  void SetResolution(float res);

 private:
  lh::Routine _UpdateReflectionIntensity();
  lh::Routine renderCubeMapFaces();
  void renderCubeMapFace(int face);

  Init& owner_;
  float cubeMapDay_ = -1;  // the sky's day factor when the reflections were last rendered
};

}  // namespace lh::drive
