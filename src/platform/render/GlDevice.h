#pragma once
// The OpenGL (3.3 core / GLES 3.0) render device. Every 3D pass draws into an offscreen picture
// stored top row first (the projection is flipped in y), so render textures, cube faces and the
// screen picture all share one orientation; only the final composite to the window flips back.
#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/GlShaders.h"
#include "platform/render/RenderDevice.h"

namespace lh {

class GlDevice final : public RenderDevice {
 public:
  // Programs are kept between runs in the folder `programCache` (none when empty).
  GlDevice(bool gles, std::string programCache);
  ~GlDevice() override;

  bool drawsPixels() const override { return true; }
  void uploadMesh(std::uint32_t slot, const MeshData& mesh) override;
  void releaseMesh(std::uint32_t slot) override;
  void uploadTexture(std::uint32_t slot, const TextureDesc& desc,
                     const std::uint8_t* rgba) override;
  void releaseTexture(std::uint32_t slot) override;
  void beginFrame(const FrameSetup& setup) override;
  void renderView(const ViewPacket& view) override;
  void endFrame(const PostEffectsDesc& post, const UiDrawList& ui) override;
  bool readFrame(Image& out) override;
  bool readTexture(std::uint32_t slot, int face, Image& out) override;

  GlShaderLibrary& shaders() { return shaders_; }

 private:
  struct Mesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
  };
  struct Texture {
    GLuint id = 0;
    GLuint fbo = 0;    // render targets and cube maps, made on first render
    GLuint depth = 0;  // their depth renderbuffer
    TextureDesc desc;
  };
  struct SceneBuffer {
    glm::ivec2 size{0};
    int samples = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled twin, resolved into color
  };
  struct Bloom {
    glm::ivec2 size{0};
    GLuint texture[2] = {};
    GLuint fbo[2] = {};
  };
  struct BoundTarget {
    GLuint fbo = 0;
    glm::ivec2 size{1};
    bool encode = false;  // 8-bit picture: write display-encoded colour
    Texture* texture = nullptr;
  };

  Mesh* meshAt(std::uint32_t slot);
  Texture* textureAt(std::uint32_t slot);
  GLuint sampled(TextureHandle handle, GLuint fallback);
  bool bindTarget(const ViewPacket& view, BoundTarget& target);
  void ensureTargetFramebuffer(Texture& texture);
  void ensureSceneBuffer(glm::ivec2 size, int samples);
  void destroySceneBuffer();
  void ensureShadowMap(int size);
  void ensureBloom(glm::ivec2 size);
  void renderShadowMap(const ShadowPacket& shadow);
  void drawSky(const ViewPacket& view, const glm::mat4& projection, bool encode);
  void drawList(const std::vector<DrawCommand>& draws, const ViewPacket& view,
                const glm::mat4& viewProjection, bool encode);
  void setViewUniforms(MeshProgram& program, const ViewPacket& view,
                       const glm::mat4& viewProjection, bool encode);
  void setMaterialUniforms(MeshProgram& program, const MaterialParams& material);
  void runBloom(const PostEffectsDesc& post);
  void composite(const PostEffectsDesc& post);
  void drawUi(const UiDrawList& ui);
  void drawFullscreen();
  // The rain of the view (GlRain.cpp): streaks, then splashes where the quality allows.
  void drawRain(const ViewPacket& view, const glm::mat4& viewProjection, bool encode);
  void setRainProjectors(const ViewPacket& view, GLuint program);
  // Where a program takes the headlight projectors; both the lit surfaces and the rain use it.
  struct ProjectorUniforms {
    GLint count, position, direction, color, cone;
  };
  static void uploadProjectors(const ViewPacket& view, const ProjectorUniforms& at);
  void drawSplashes(const ViewPacket& view, const glm::mat4& viewProjection, bool encode,
                    glm::vec3 light);

  // A texture of the screen picture's format (the bloom's too), bound, unfiltered.
  GLuint makeSceneTexture(glm::ivec2 size) const;
  GLenum sceneFormat() const;

  bool gles_;
  bool sceneLinear_;  // the screen picture holds linear floats (else display-encoded RGBA8)
  int maxSamples_ = 0;
  GlShaderLibrary shaders_;
  std::vector<Mesh> meshes_;
  std::vector<Texture> textures_;
  SceneBuffer scene_;
  Bloom bloom_;
  int shadowSize_ = 0;
  GLuint shadowTexture_ = 0, shadowFbo_ = 0;
  GLuint white_ = 0, dummyShadow_ = 0, dummyCube_ = 0;
  GLuint emptyVao_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  FrameSetup frame_;
  std::uint64_t viewSerial_ = 0;
  bool bloomReady_ = false;
  bool errorLogged_ = false;
};

}  // namespace lh
