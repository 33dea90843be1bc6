#pragma once
// Lights the pictures the garage draws (the preview, the card pictures) as a studio would: for as
// long as it lives the renderer's sun shines from `direction` with a fixed white light and the
// ambient is bright and without fog; the scene's own light comes back when it goes. The world's
// sun may be down, and a truck for sale must not be a black shape at night.
#include "platform/render/RenderTypes.h"

#include <glm/vec3.hpp>

namespace lh::garage {

class StudioLight {
 public:
  // `direction` is where the light travels (towards the truck).
  explicit StudioLight(glm::vec3 direction);
  ~StudioLight();
  StudioLight(const StudioLight&) = delete;
  StudioLight& operator=(const StudioLight&) = delete;

 private:
  bool active_ = false;
  lh::SunDesc sun_;
  lh::SceneSettings settings_;
};

}  // namespace lh::garage
