#pragma once
// A camera at its object's world pose. While enabled it renders every frame; render() draws it
// once on demand. Components on the same object get onPreRender / onPostRender around each
// render. A PostEffects component on the object sets its post effects.
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace lh {

class Renderer;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  std::uint32_t cullingMask = kAllLayers;
  ClearMode clearFlags = ClearMode::Sky;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  float depth = 0.0f;
  TextureHandle targetTexture;
  bool shadows = true;

  ~Camera() override;

  // The first enabled camera of the running scene tagged "MainCamera", or null.
  static Camera* main();
  // Renders now into the target texture (a screen camera is drawn in the next frame).
  bool render();
  // Renders the faces of a cube map from this camera's position; returns the faces drawn.
  int renderToCubemap(TextureHandle cubeMap, int faceMask = 0x3F);

  void awake() override;
  void onDestroy() override;

  CameraHandle handle() const { return handle_; }

  // Screen pixels (x right, y up from the bottom left) of a world point, and in z its distance in
  // front of the camera (negative behind it). Uses the camera as it stands now.
  glm::vec3 worldToScreenPoint(glm::vec3 world) const;

 private:
  friend class RenderSystem;
  void syncTo(Renderer& renderer);
  void callHooks(bool before);
  void release();

  CameraHandle handle_;
};

// The post-processing stack of the camera on the same object.
class PostEffects : public Component {
 public:
  PostEffectsDesc settings;
};

}  // namespace lh
