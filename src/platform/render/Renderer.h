#pragma once
// The renderer the engine talks to: objects are created from descriptions and named by handles;
// no GL leaks through. The same Renderer runs on the GL device or on the null device (headless).
#include <memory>
#include <string>
#include <vector>

#include "platform/content/MeshData.h"
#include "platform/render/Culling.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTypes.h"

namespace lh {

class Renderer {
 public:
  explicit Renderer(std::unique_ptr<RenderDevice> device);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // True when nothing is drawn (null device): read-backs fail, everything else behaves the same.
  bool isHeadless() const { return !device_->drawsPixels(); }

  // ---- resources; every getter returns null for a null or stale handle ----
  MeshHandle createMesh(const MeshData& mesh);
  bool updateMesh(MeshHandle mesh, const MeshData& data);  // false for a stale handle
  void destroyMesh(MeshHandle mesh);
  const Aabb* meshBounds(MeshHandle mesh) const;

  // rgba: width * height * 4 bytes, rows from the top (six faces for a cube map); may be null.
  TextureHandle createTexture(const TextureDesc& desc, const std::uint8_t* rgba = nullptr);
  void destroyTexture(TextureHandle texture);
  const TextureDesc* texture(TextureHandle texture) const;

  MaterialHandle createMaterial(const MaterialDesc& desc);
  // A private copy: changing it leaves the original and its other users untouched.
  MaterialHandle copyMaterial(MaterialHandle source);
  // Edits show from the next render on.
  MaterialDesc* material(MaterialHandle material);
  void destroyMaterial(MaterialHandle material);

  // ---- scene ----
  DrawItemHandle createDrawItem(const DrawItemDesc& desc);
  DrawItemDesc* drawItem(DrawItemHandle item);
  void destroyDrawItem(DrawItemHandle item);

  CameraHandle createCamera(const CameraDesc& desc);
  CameraDesc* camera(CameraHandle camera);
  void destroyCamera(CameraHandle camera);

  ProjectorHandle createProjector(const ProjectorDesc& desc);
  ProjectorDesc* projector(ProjectorHandle projector);
  void destroyProjector(ProjectorHandle projector);

  SunDesc& sun() { return sun_; }
  SceneSettings& settings() { return settings_; }

  void setQuality(const QualitySettings& quality) { quality_ = quality; }
  const QualitySettings& quality() const { return quality_; }
  // The 3D picture is drawn at this fraction of the window (0.25..1) and scaled up; a knob for
  // slow phones. The 2D pass always uses the window's full resolution.
  void setRenderScale(float scale);
  float renderScale() const { return renderScale_; }

  // The 2D pass of the next frame, drawn over the 3D picture; replaced by the next submit.
  void submitUi(const UiDrawList& list);

  // ---- rendering ----
  // One frame into a window of drawableSize pixels: every camera that renders every frame (and
  // screen cameras asked for since the last frame) in increasing depth, then post effects, then
  // the 2D pass. The window still has to swap.
  void renderFrame(glm::ivec2 drawableSize);
  // Renders a camera now when it targets a texture; a screen camera is drawn in the next frame.
  // False for a stale camera or target.
  bool renderCamera(CameraHandle camera);
  // Renders the six faces (those in faceMask, bit i = face i) of a cube map from the camera's
  // position with its clip planes, layers and clearing. Returns the faces rendered.
  int renderToCubeMap(CameraHandle camera, TextureHandle cubeMap, int faceMask = 0x3F);

  // The last finished frame's statistics.
  const FrameStats& stats() const { return lastStats_; }
  // The finished window picture (call after renderFrame, before the window swaps).
  bool readFrame(Image& out);
  // A render target's pixels (face 0..5 for cube maps).
  bool readTexture(TextureHandle texture, Image& out, int face = 0);

  // The matrices a camera renders with (aspect: width / height of its picture).
  static glm::mat4 viewMatrix(const CameraDesc& camera);
  static glm::mat4 projectionMatrix(const CameraDesc& camera, float aspect);

 private:
  struct MeshRecord {
    Aabb bounds;
    std::uint32_t triangles = 0;
  };
  struct MaterialRecord {
    MaterialDesc desc;
    MaterialParams params;
    std::uint64_t resolvedFrame = ~0ull;
  };
  struct CameraRecord {
    CameraDesc desc;
    bool screenRenderAsked = false;
  };
  struct ViewTarget {
    bool toScreen = true;
    TextureHandle texture;
    int cubeFace = -1;
    glm::ivec2 size{1, 1};
  };

  bool targetOf(const CameraDesc& camera, ViewTarget& target);
  void renderView(CameraHandle handle, const ViewTarget& target, const glm::mat4* faceView);
  ViewPacket buildPacket(const CameraDesc& camera, const ViewTarget& target, const glm::mat4& view,
                         const glm::mat4& projection);
  void collectDraws(const CameraDesc& camera, const glm::mat4& viewProjection,
                    const glm::mat4& view, ViewPacket& packet);
  void buildShadow(const CameraDesc& camera, const glm::mat4& view, float aspect,
                   ViewPacket& packet);
  void collectProjectors(const CameraDesc& camera, ViewPacket& packet);
  const MaterialParams* resolved(MaterialHandle handle);
  TextureHandle liveTexture(TextureHandle handle, TextureKind kind) const;
  void countDraws(const std::vector<DrawCommand>& draws, bool shadow);

  std::unique_ptr<RenderDevice> device_;
  SlotPool<MeshTag, MeshRecord> meshes_;
  SlotPool<TextureTag, TextureDesc> textures_;
  SlotPool<MaterialTag, MaterialRecord> materials_;
  SlotPool<DrawItemTag, DrawItemDesc> items_;
  SlotPool<CameraTag, CameraRecord> cameras_;
  SlotPool<ProjectorTag, ProjectorDesc> projectors_;
  SunDesc sun_;
  SceneSettings settings_;
  QualitySettings quality_ = qualityLevelSettings(4);
  float renderScale_ = 1.0f;
  glm::ivec2 renderSize_{1, 1};
  UiDrawList ui_;
  PostEffectsDesc framePost_;
  std::uint64_t frame_ = 0;
  FrameStats stats_;
  FrameStats lastStats_;
};

}  // namespace lh
