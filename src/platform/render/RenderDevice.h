#pragma once
// What the renderer asks of a GPU backend. The Renderer does all scene logic (handles, culling,
// sorting, statistics) and hands a device fully resolved packets, so a device that draws nothing
// (NullDevice) leaves the rest of the engine running exactly the same.
#include <glm/exponential.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/MeshData.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ShaderCatalog.h"

namespace lh {

// One mesh draw. Resource slots are the handle indices; the Renderer only passes live ones.
struct DrawCommand {
  std::uint32_t mesh = 0;
  const MaterialParams* material = nullptr;  // valid for the duration of renderView
  glm::mat4 world{1.0f};
  float viewDepth = 0.0f;  // distance along the view direction, for sorting
  std::uint32_t triangles = 0;
};

struct ShadowPacket {
  bool enabled = false;
  glm::mat4 viewProjection{1.0f};
  int resolution = 0;
  int filterRadius = 0;
  float strength = 1.0f;
  std::vector<DrawCommand> casters;
};

// Authored colours are sRGB; lighting adds light in linear space.
inline glm::vec3 linearFromSrgb(glm::vec3 c) {
  return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

struct SpotLight {
  glm::vec3 position, direction;  // direction unit length
  glm::vec3 color;                // linear, intensity applied
  float cosOuter, cosInner, range;
};

struct ViewPacket {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  bool toScreen = true;             // the frame's screen picture; otherwise targetSlot
  std::uint32_t targetSlot = 0;     // a RenderTarget or CubeMap texture
  int cubeFace = -1;                // 0..5 for cube maps
  glm::ivec4 viewport{0, 0, 1, 1};  // pixels, x, y from the bottom left
  ClearMode clear = ClearMode::Color;
  glm::vec4 clearColor{0.0f};
  SkyDesc sky;          // cubeMap only when live
  SceneSettings scene;  // reflectionCubeMap only when live
  SunDesc sun;
  ShadowPacket shadow;
  std::vector<SpotLight> projectors;
  std::vector<DrawCommand> opaque;       // sorted for few state changes
  std::vector<DrawCommand> transparent;  // sorted back to front
};

struct FrameSetup {
  glm::ivec2 drawableSize{1, 1};  // the window's pixels
  glm::ivec2 renderSize{1, 1};    // the 3D picture before scaling up to the window
  QualitySettings quality;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // False for the null device: nothing can be read back.
  virtual bool drawsPixels() const = 0;
  // Creates or replaces the GPU copy of a mesh.
  virtual void uploadMesh(std::uint32_t slot, const MeshData& mesh) = 0;
  virtual void releaseMesh(std::uint32_t slot) = 0;
  // rgba may be null (cleared texture); cube maps take six faces one after the other.
  virtual void uploadTexture(std::uint32_t slot, const TextureDesc& desc,
                             const std::uint8_t* rgba) = 0;
  virtual void releaseTexture(std::uint32_t slot) = 0;
  virtual void beginFrame(const FrameSetup& setup) = 0;
  // May also be called outside a frame for views that target a texture.
  virtual void renderView(const ViewPacket& view) = 0;
  // Scales the screen picture to the window with post effects, then draws the 2D pass over it.
  virtual void endFrame(const PostEffectsDesc& post, const UiDrawList& ui) = 0;
  // The finished window picture of the last frame (before the window swaps).
  virtual bool readFrame(Image& out) = 0;
  virtual bool readTexture(std::uint32_t slot, int face, Image& out) = 0;
};

// Does everything but draw.
std::unique_ptr<RenderDevice> makeNullDevice();

class Window;
// The OpenGL device on the window's context; null (logged) when the context is older than
// GL 3.3 / GLES 3.0. Linked programs are kept in the folder `programCache` between runs, so
// later starts skip compiling them (an empty folder keeps nothing).
std::unique_ptr<RenderDevice> makeGlDevice(const Window& window, std::string programCache = {});

}  // namespace lh
