/*
 * Draws prepared view packets with OpenGL and owns the GL objects behind mesh and texture slots.
 * beginFrame sizes and clears the scene buffer that screen views draw into; renderView then makes
 * the shadow map, binds the screen picture or a texture, and draws sky, opaque meshes, transparent
 * meshes and rain in that order. Each mesh program remembers the serial of the view it was last
 * set up for, so view uniforms are sent once per view and program. The GL context has to be
 * current for all of this, the destructor included.
 */
#include "platform/render/GlDevice.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/MeshPacking.h"
#include "platform/render/Window.h"

namespace lh {

namespace {

// Small meshes (most of a truck) take two bytes an index; returns the type the draws use.
GLenum uploadIndices(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
  // Indices below vertexCount fit two bytes up to 65535 vertices, where the highest is 65534;
  // 65536 vertices already take four bytes.
  if (vertexCount > 0xffff) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
    return GL_UNSIGNED_INT;
  }
  const std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * 2), shorts.data(),
               GL_STATIC_DRAW);
  return GL_UNSIGNED_SHORT;
}

// Attribute locations 0..3 of the mesh programs: position, normal, uv, tint.
void describeVertexLayout() {
  // Records into the bound vertex array and takes the vertex buffer bound at this moment, so the
  // caller must have bound both.
  const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  for (GLuint attribute = 0; attribute < 4; ++attribute) glEnableVertexAttribArray(attribute);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, position)));
  // Three signed 10-bit parts and one of 2 bits share 32 bits. GL demands a size of 4 for this
  // type, though a normal has three parts.
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                        at(offsetof(PackedVertex, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(PackedVertex, uv)));
  // Normalized, so a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(PackedVertex, color)));
}

GLuint makeTexture2D(int width, int height, const std::uint8_t* rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The texture stays bound on return; the setSampling call that follows acts on whatever is bound
  // to the target.
  return id;
}

void setSampling(GLenum target, bool filtered, bool mipmaps, bool repeat) {
  // A mipmap filter on a texture that has only level 0 would make it incomplete, and it would not
  // sample properly; so the caller must say truthfully whether the levels exist.
  GLint minFilter = filtered ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                             : (mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filtered ? GL_LINEAR : GL_NEAREST);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
  if (target == GL_TEXTURE_CUBE_MAP) glTexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
}

GLuint makeDepthRenderbuffer(glm::ivec2 size, int samples) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  // Zero samples means an ordinary buffer. The count has to match that of the colour attachment,
  // or the framebuffer is incomplete.
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  }
  return id;
}

bool framebufferComplete(const char* what) {
  // Looks at the framebuffer bound right now. On failure bindTarget gives up the view, while
  // ensureSceneBuffer and ensureShadowMap go on after the log line.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log::error(std::string("Renderer: ") + what + " framebuffer incomplete (" +
             std::to_string(status) + ")");
  return false;
}

}  // namespace

std::unique_ptr<RenderDevice> makeGlDevice(const Window& window, std::string programCache) {
  // epoxy gives 10 * major + minor, so 33 below is OpenGL 3.3 and 30 is OpenGL ES 3.0.
  int version = epoxy_gl_version();
  bool gles = !epoxy_is_desktop_gl();
  if (version < (gles ? 30 : 33)) {
    log::error("Renderer: GL " + std::to_string(version) + " is too old (" +
               window.glDescription() + ")");
    return nullptr;
  }
  return std::make_unique<GlDevice>(gles, std::move(programCache));
}

// On OpenGL ES, float colour buffers are counted on only with the extension. Without it the scene
// is kept in 8 bits a channel, and bindTarget asks the shaders to encode their output.
GlDevice::GlDevice(bool gles, std::string programCache)
    : gles_(gles),
      sceneLinear_(!gles || epoxy_has_gl_extension("GL_EXT_color_buffer_float")),
      shaders_(gles, std::move(programCache)) {
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  // Bound wherever a material has no main, detail or occlusion texture of its own.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = makeTexture2D(1, 1, white);
  setSampling(GL_TEXTURE_2D, false, false, true);

  glGenTextures(1, &dummyShadow_);
  glBindTexture(GL_TEXTURE_2D, dummyShadow_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // A depth-compare sampler gives undefined results on a texture without compare mode. This one
  // fills the shadow unit while there is no shadow map to read.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  setSampling(GL_TEXTURE_2D, false, false, false);

  glGenTextures(1, &dummyCube_);
  glBindTexture(GL_TEXTURE_CUBE_MAP, dummyCube_);
  const std::uint8_t black[4] = {0, 0, 0, 255};
  // A cube map is complete only when all six faces exist in the same size and format.
  for (int face = 0; face < 6; ++face) {
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, black);
  }
  setSampling(GL_TEXTURE_CUBE_MAP, false, false, false);

  // Core profiles refuse to draw without a vertex array bound, so drawFullscreen binds this one,
  // which has no attributes.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // The element buffer binding is stored in the vertex array, so uiVao_ must be bound first. The
  // array buffer is taken up by the glVertexAttribPointer calls below instead, so it must be bound
  // before those.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
}

GlDevice::~GlDevice() {
  // Empty slots are skipped inside releaseMesh and releaseTexture, so the whole range can be
  // walked.
  for (std::uint32_t i = 0; i < meshes_.size(); ++i) releaseMesh(i);
  for (std::uint32_t i = 0; i < textures_.size(); ++i) releaseTexture(i);
  destroySceneBuffer();
  // Size 0 deletes the map and returns before a new one is made.
  ensureShadowMap(0);
  ensureBloom({0, 0});
  GLuint textures[] = {white_, dummyShadow_, dummyCube_};
  glDeleteTextures(3, textures);
  GLuint vaos[] = {emptyVao_, uiVao_};
  glDeleteVertexArrays(2, vaos);
  GLuint buffers[] = {uiVbo_, uiIbo_};
  glDeleteBuffers(2, buffers);
}

// ---- resources ---------------------------------------------------------------------------------

GlDevice::Mesh* GlDevice::meshAt(std::uint32_t slot) {
  // A slot is live while its vertex array name is not zero. The pointer goes stale once uploadMesh
  // grows the vector.
  return slot < meshes_.size() && meshes_[slot].vao ? &meshes_[slot] : nullptr;
}

GlDevice::Texture* GlDevice::textureAt(std::uint32_t slot) {
  return slot < textures_.size() && textures_[slot].id ? &textures_[slot] : nullptr;
}

void GlDevice::uploadMesh(std::uint32_t slot, const MeshData& data) {
  // The caller chooses the slot: uploading to slot 5 of an empty list makes six entries, and 0 to
  // 4 stay without GL objects.
  if (slot >= meshes_.size()) meshes_.resize(slot + 1);
  Mesh& mesh = meshes_[slot];
  // A slot in use keeps its GL objects and only has their contents replaced, so a mesh can be
  // updated in place.
  if (!mesh.vao) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
  }
  const std::vector<PackedVertex> vertices = packVertices(data);
  const std::vector<std::uint32_t> indices = safeIndices(data);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  // The index type is kept with the mesh, because glDrawElements must later be told the same one.
  // The upload goes to the element buffer just bound.
  mesh.indexType = uploadIndices(indices, vertices.size());
  describeVertexLayout();
  // Unbound so that a later element buffer binding does not replace the one stored in this mesh's
  // vertex array.
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(indices.size());
}

void GlDevice::releaseMesh(std::uint32_t slot) {
  Mesh* mesh = meshAt(slot);
  if (!mesh) return;
  glDeleteVertexArrays(1, &mesh->vao);
  glDeleteBuffers(1, &mesh->vbo);
  glDeleteBuffers(1, &mesh->ibo);
  *mesh = {};
}

void GlDevice::uploadTexture(std::uint32_t slot, const TextureDesc& desc,
                             const std::uint8_t* rgba) {
  if (slot >= textures_.size()) textures_.resize(slot + 1);
  // The old texture goes together with its framebuffer and depth buffer, which were made for the
  // old size.
  releaseTexture(slot);
  Texture& texture = textures_[slot];
  texture.desc = desc;
  int faces = desc.kind == TextureKind::CubeMap ? 6 : 1;
  // Four bytes a pixel, one face after another: at 256x256 a face takes 262144 bytes, so face 2
  // starts at byte 524288.
  std::size_t faceBytes = static_cast<std::size_t>(desc.width) * desc.height * 4;
  std::vector<std::uint8_t> cleared;
  // Passing null to glTexImage2D would leave the contents undefined; zeros make the texture start
  // as transparent black.
  if (!rgba) {
    cleared.assign(faceBytes * faces, 0);
    rgba = cleared.data();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &texture.id);
  GLenum target = faces == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glBindTexture(target, texture.id);
  for (int face = 0; face < faces; ++face) {
    // The face targets are consecutive values in the order +x, -x, +y, -y, +z, -z, so the pixels
    // must come in that order too.
    GLenum imageTarget = faces == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
    glTexImage2D(imageTarget, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba + faceBytes * face);
  }
  // Cube maps always get mip levels: glossy reflections read blurrier levels.
  bool mipmaps = desc.mipmaps || faces == 6;
  if (mipmaps) glGenerateMipmap(target);
  // Only plain images may repeat; textures of other kinds are clamped to their edges whatever the
  // description says.
  setSampling(target, desc.filtered, mipmaps, desc.kind == TextureKind::Image && desc.repeat);
}

void GlDevice::releaseTexture(std::uint32_t slot) {
  Texture* texture = textureAt(slot);
  if (!texture) return;
  glDeleteTextures(1, &texture->id);
  // These two exist only once the texture has been drawn into, see ensureTargetFramebuffer.
  if (texture->fbo) glDeleteFramebuffers(1, &texture->fbo);
  if (texture->depth) glDeleteRenderbuffers(1, &texture->depth);
  *texture = {};
}

GLuint GlDevice::sampled(TextureHandle handle, GLuint fallback) {
  if (handle.isNull()) return fallback;
  Texture* texture = textureAt(handle.index);
  return texture ? texture->id : fallback;
}

// ---- frame buffers -----------------------------------------------------------------------------

void GlDevice::ensureTargetFramebuffer(Texture& texture) {
  // Made at the first render into the texture and given only a depth buffer. bindTarget attaches
  // the colour image each time, as the views of a cube map each draw into a different face.
  if (texture.fbo) return;
  glGenFramebuffers(1, &texture.fbo);
  texture.depth = makeDepthRenderbuffer({texture.desc.width, texture.desc.height}, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, texture.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, texture.depth);
}

// Linear light in 11-, 11- and 10-bit floats: the picture needs no alpha (blending reads the
// source's only), and at High the 8x multisampled picture takes half the memory of half floats
// (28 MiB instead of 56 at 1280x720), with the precision of 8-bit display colour.
GLenum GlDevice::sceneFormat() const { return sceneLinear_ ? GL_R11F_G11F_B10F : GL_RGBA8; }

GLuint GlDevice::makeSceneTexture(glm::ivec2 size) const {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // OpenGL ES checks format and type against the internal format even when no pixels are passed,
  // so the three-channel float format has to go with GL_RGB.
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(sceneFormat()), size.x, size.y, 0,
               sceneLinear_ ? GL_RGB : GL_RGBA, sceneLinear_ ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE,
               nullptr);
  return id;
}

void GlDevice::ensureSceneBuffer(glm::ivec2 size, int samples) {
  // Clamped before the comparison below: with 8 samples asked for and 4 available, comparing the
  // raw value would rebuild the buffers every frame.
  samples = std::min(samples, maxSamples_);
  // A single sample smooths nothing, so it counts as none and spares the second set of buffers.
  if (samples == 1) samples = 0;
  if (scene_.fbo && scene_.size == size && scene_.samples == samples) return;
  destroySceneBuffer();
  scene_.size = size;
  scene_.samples = samples;
  scene_.color = makeSceneTexture(size);
  setSampling(GL_TEXTURE_2D, true, false, false);
  glGenFramebuffers(1, &scene_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_.color, 0);
  // With multisampling the depth test happens in msFbo, so this framebuffer holds colour alone.
  if (samples == 0) {
    scene_.depth = makeDepthRenderbuffer(size, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.depth);
  }
  framebufferComplete("screen picture");
  if (samples > 0) {
    glGenRenderbuffers(1, &scene_.msColor);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_.msColor);
    // Same format and size as scene_.color, so that the samples can be resolved into it by a
    // framebuffer blit.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, sceneFormat(), size.x, size.y);
    scene_.msDepth = makeDepthRenderbuffer(size, samples);
    glGenFramebuffers(1, &scene_.msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              scene_.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_.msDepth);
    framebufferComplete("multisampled screen picture");
  }
}

void GlDevice::destroySceneBuffer() {
  // GL ignores the name 0 when deleting, so parts that were not made need no test.
  GLuint framebuffers[] = {scene_.fbo, scene_.msFbo};
  glDeleteFramebuffers(2, framebuffers);
  GLuint renderbuffers[] = {scene_.depth, scene_.msColor, scene_.msDepth};
  glDeleteRenderbuffers(3, renderbuffers);
  glDeleteTextures(1, &scene_.color);
  scene_ = {};
}

void GlDevice::ensureShadowMap(int size) {
  if (size == shadowSize_) return;
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  // Zero here means no shadow map: renderShadowMap checks the framebuffer and setViewUniforms the
  // texture, so both cope with size 0.
  shadowTexture_ = shadowFbo_ = 0;
  shadowSize_ = size;
  if (size <= 0) return;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Sixteen bits resolve 5 mm over the light's depth at High, finer than the normal offset that
  // keeps lit faces clean, at half the memory of 24 (stored in 32): 8 MiB at 2048 a side.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // Sampling returns the outcome of a comparison instead of a depth: 1 where the reference is not
  // farther from the light than the stored depth, 0 where something nearer covers it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  setSampling(GL_TEXTURE_2D, true, false, false);  // linear: the hardware blends four compares
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; some desktop GL
  // versions otherwise call the framebuffer incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  framebufferComplete("shadow map");
}

// ---- views -------------------------------------------------------------------------------------

void GlDevice::beginFrame(const FrameSetup& setup) {
  frame_ = setup;
  ensureSceneBuffer(setup.renderSize, setup.quality.antiAliasing);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.msFbo ? scene_.msFbo : scene_.fbo);
  // glClear obeys the scissor box and the write masks, so state left by an earlier view could keep
  // part of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlDevice::bindTarget(const ViewPacket& view, BoundTarget& target) {
  if (view.toScreen) {
    if (!scene_.fbo) return false;  // a screen view outside a frame
    // The third value tells the shaders to encode colours for display: needed here only when the
    // scene buffer is not linear, and in every case for the 8-bit render textures below.
    target = {scene_.msFbo ? scene_.msFbo : scene_.fbo, scene_.size, !sceneLinear_, nullptr};
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    return true;
  }
  Texture* texture = textureAt(view.targetSlot);
  if (!texture) return false;
  ensureTargetFramebuffer(*texture);
  glBindFramebuffer(GL_FRAMEBUFFER, texture->fbo);
  // A cubeFace of 0 to 5 picks that face; a negative one means a plain texture.
  GLenum face = view.cubeFace >= 0 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + view.cubeFace : GL_TEXTURE_2D;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, face, texture->id, 0);
  if (!framebufferComplete("render texture")) return false;
  target = {texture->fbo, {texture->desc.width, texture->desc.height}, true, texture};
  return true;
}

void GlDevice::renderView(const ViewPacket& view) {
  // Makes the view uniforms of all mesh programs out of date, so drawList sends them again for
  // this view.
  ++viewSerial_;
  // Comes before bindTarget because the shadow pass binds a framebuffer and sets a viewport of its
  // own.
  if (view.shadow.enabled) renderShadowMap(view.shadow);
  BoundTarget target;
  if (!bindTarget(view, target)) return;

  // Pictures are stored top row first, so the viewport's bottom edge is counted from the top.
  glm::ivec4 v = view.viewport;
  // In a picture 720 high, a viewport with bottom 0 and height 360 gets y = 720 - 0 - 360 = 360,
  // the lower half of a picture stored from the top.
  int y = target.size.y - v.y - v.w;
  glViewport(v.x, y, v.z, v.w);
  glScissor(v.x, y, v.z, v.w);
  // glViewport does not limit glClear; the scissor box keeps the clears below inside this view's
  // part of the picture.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (view.clear == ClearMode::Color) {
    // A clear bypasses the shaders, so its colour must already be in the form the target stores:
    // as given for an encoded target, linear for a linear one.
    glm::vec3 c =
        target.encode ? glm::vec3(view.clearColor) : linearFromSrgb(glm::vec3(view.clearColor));
    glClearColor(c.r, c.g, c.b, view.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (view.clear != ClearMode::Nothing) {
    // With ClearMode::Sky the colour is left alone here, since drawSky paints over it.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // Negating y in clip space turns the picture upside down, to match the top-row-first storage.
  glm::mat4 projection =
      glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f)) * view.projection;
  if (view.clear == ClearMode::Sky) drawSky(view, projection, target.encode);

  // The y flip mirrors the picture, so the clockwise front faces of our meshes turn anticlockwise.
  glFrontFace(GL_CCW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glm::mat4 viewProjection = projection * view.view;
  // Opaque meshes go first and fill the depth buffer, which then hides transparent ones behind
  // them.
  drawList(view.opaque, view, viewProjection, target.encode);
  glEnable(GL_BLEND);
  // Colour is mixed by the source's alpha, while alpha itself builds up as a + d * (1 - a): 0.5
  // over 0.5 gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent meshes are tested against depth but do not write it, so one cannot cut out another
  // drawn later; the order of the list decides how they mix.
  glDepthMask(GL_FALSE);
  drawList(view.transparent, view, viewProjection, target.encode);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  drawRain(view, viewProjection, target.encode);
  glDisable(GL_SCISSOR_TEST);

  // Level 0 has just changed, so the smaller levels are built again. For a cube map this happens
  // after each face, from the faces as they stand.
  if (target.texture && (target.texture->desc.mipmaps || view.cubeFace >= 0)) {
    GLenum kind = view.cubeFace >= 0 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(kind, target.texture->id);
    glGenerateMipmap(kind);
  }
}

void GlDevice::renderShadowMap(const ShadowPacket& shadow) {
  ensureShadowMap(shadow.resolution);
  GLuint program = shaders_.fixed(FixedProgram::Shadow);
  if (!program || !shadowFbo_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  // Must be on before the clear, which would otherwise leave the depths as they were.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // thin and open meshes must cast too
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Moves the stored depths away from the light by 1.5 times the slope plus 3 of the smallest
  // depth steps, so that lit surfaces do not shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(program);
  glUniformMatrix4fv(shaders_.location(FixedProgram::Shadow, "uLightMatrix"), 1, GL_FALSE,
                     glm::value_ptr(shadow.viewProjection));
  GLint model = shaders_.location(FixedProgram::Shadow, "uModel");
  for (const DrawCommand& draw : shadow.casters) {
    Mesh* mesh = meshAt(draw.mesh);
    // A caster whose mesh has been released is passed over; the others still draw.
    if (!mesh) continue;
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(draw.world));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, mesh->indexType, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void GlDevice::drawSky(const ViewPacket& view, const glm::mat4& projection, bool encode) {
  GLuint program = shaders_.fixed(FixedProgram::Sky);
  if (!program) return;
  auto at = [this](const char* name) { return shaders_.location(FixedProgram::Sky, name); };
  glm::mat4 rotation = view.view;
  // Without the camera's position only its rotation counts, so the sky does not shift as the
  // camera moves.
  rotation[3] = glm::vec4(0, 0, 0, 1);
  // Leads from clip space back to a direction in the world. The projection already has its y
  // flipped, so the sky turns over together with the meshes.
  glm::mat4 inverse = glm::inverse(projection * rotation);
  const SkyDesc& sky = view.sky;
  glUseProgram(program);
  glUniformMatrix4fv(at("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(at("uTop"), 1, glm::value_ptr(sky.topColor));
  glUniform3fv(at("uHorizon"), 1, glm::value_ptr(sky.horizonColor));
  glUniform3fv(at("uGround"), 1, glm::value_ptr(sky.groundColor));
  glm::vec3 disc = view.sun.enabled ? sky.sunDiscColor : glm::vec3(0.0f);
  glUniform3fv(at("uSunDisc"), 1, glm::value_ptr(disc));
  // The sun's direction runs along its light, so the way towards it is the opposite. It must not
  // be zero, as normalize would divide by zero.
  glm::vec3 toward = -glm::normalize(view.sun.direction);
  glUniform3fv(at("uSunToward"), 1, glm::value_ptr(toward));
  glUniform1f(at("uSunSize"), sky.sunDiscSize);
  glUniform3fv(at("uMoonToward"), 1, glm::value_ptr(sky.moonToward));
  glUniform3fv(at("uMoonColor"), 1, glm::value_ptr(sky.moonColor));
  glUniform1f(at("uStars"), sky.starBrightness);
  glUniform1f(at("uCloudCoverage"), sky.cloudCoverage);
  glUniform3fv(at("uCloudColor"), 1, glm::value_ptr(sky.cloudColor));
  glUniform1f(at("uCloudOffset"), sky.cloudOffset);
  glUniform1i(at("uCubeOn"), sky.cubeMap ? 1 : 0);
  glUniform1i(at("uEncodeOutput"), encode ? 1 : 0);
  // Mesh programs use unit 4 as well, for reflections. setViewUniforms binds its own cube map
  // there after the sky is drawn.
  glUniform1i(at("uSkyCube"), 4);
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_CUBE_MAP, sky.cubeMap ? sampled(sky.cubeMap, dummyCube_) : dummyCube_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Depth is neither tested nor written, so the buffer stays as cleared and the meshes drawn next
  // cover the sky. renderView turns testing and culling back on.
  glDepthMask(GL_FALSE);
  drawFullscreen();
  glDepthMask(GL_TRUE);
}

void GlDevice::drawFullscreen() {
  glBindVertexArray(emptyVao_);
  // There are no attributes to read, so the vertex shader can tell the three corners apart only by
  // their vertex index.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlDevice::drawList(const std::vector<DrawCommand>& draws, const ViewPacket& view,
                        const glm::mat4& viewProjection, bool encode) {
  MeshProgram* current = nullptr;
  const MaterialParams* currentMaterial = nullptr;
  for (const DrawCommand& draw : draws) {
    Mesh* mesh = meshAt(draw.mesh);
    MeshProgram* program = shaders_.mesh(draw.material->program, draw.material->variant);
    if (!mesh || !program) continue;
    if (program != current) {
      glUseProgram(program->id);
      // The program may already have served this view, earlier in this list or in the opaque one;
      // it then still holds the right values, as both lists share matrix and encoding.
      if (program->viewSerial != viewSerial_)
        setViewUniforms(*program, view, viewProjection, encode);
      current = program;
      // Uniform values belong to a program, so after a switch even the same material has to be
      // sent again.
      currentMaterial = nullptr;
    }
    // Compared by address, so neighbouring draws that share one MaterialParams send it once. The
    // pointer must not be null, as it is followed above to choose the program.
    if (draw.material != currentMaterial) {
      setMaterialUniforms(*program, *draw.material);
      currentMaterial = draw.material;
    }
    // The inverse transpose keeps normals at right angles to surfaces under uneven scale: a scale
    // of (2, 1, 1) halves a normal's x instead of doubling it. The world matrix must be
    // invertible.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.world)));
    glUniformMatrix4fv(program->at.model, 1, GL_FALSE, glm::value_ptr(draw.world));
    glUniformMatrix3fv(program->at.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, mesh->indexType, nullptr);
  }
  glBindVertexArray(0);
}

void GlDevice::setViewUniforms(MeshProgram& program, const ViewPacket& view,
                               const glm::mat4& viewProjection, bool encode) {
  const MeshProgramLocations& at = program.at;
  const SceneSettings& scene = view.scene;
  const ShadowPacket& shadow = view.shadow;
  program.viewSerial = viewSerial_;
  glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(at.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.viewProjection));
  // An enabled packet is not enough: with a resolution of 0 there is no texture to read.
  bool shadowOn = shadow.enabled && shadowTexture_;
  glUniform1i(at.shadowOn, shadowOn ? 1 : 0);
  glUniform1f(at.shadowStrength, shadow.strength);
  glUniform1f(at.shadowTexel, shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  glUniform1i(at.shadowRadius, std::clamp(shadow.filterRadius, 0, 3));
  // World size of a shadow texel: 2 / (resolution * the light matrix's x scale).
  float texelWorld =
      shadowSize_ > 0
          ? 2.0f / (shadowSize_ * glm::length(glm::vec3(glm::row(shadow.viewProjection, 0))))
          : 0.0f;
  // One and a half texels. A map of 2048 texels across 100 metres has x scale 0.02, so a texel is
  // 2 / (2048 * 0.02), about 0.049 m, and the offset about 0.073 m.
  glUniform1f(at.shadowNormalOffset, texelWorld * 1.5f);
  glm::vec3 sunDirection = glm::normalize(view.sun.direction);
  // A disabled sun sends black, so the shader needs no switch for it. Colours are made linear
  // before the intensity is applied, since light adds up only in linear values.
  glm::vec3 sunColor =
      view.sun.enabled ? linearFromSrgb(view.sun.color) * view.sun.intensity : glm::vec3(0.0f);
  glUniform3fv(at.sunDirection, 1, glm::value_ptr(sunDirection));
  glUniform3fv(at.sunColor, 1, glm::value_ptr(sunColor));
  glm::vec3 ambientSky = linearFromSrgb(scene.ambientColor) * scene.ambientIntensity;
  glm::vec3 ambientGround = linearFromSrgb(scene.ambientGroundColor) * scene.ambientIntensity;
  glUniform3fv(at.ambientSky, 1, glm::value_ptr(ambientSky));
  glUniform3fv(at.ambientGround, 1, glm::value_ptr(ambientGround));
  glUniform1i(at.fogOn, scene.fog ? 1 : 0);
  glm::vec3 fogColor = linearFromSrgb(scene.fogColor);
  glUniform3fv(at.fogColor, 1, glm::value_ptr(fogColor));
  glUniform2f(at.fogRange, scene.fogStart, scene.fogEnd);
  glUniform3fv(at.cameraPosition, 1, glm::value_ptr(view.cameraPosition));
  glUniform1i(at.reflectionOn, scene.reflectionCubeMap ? 1 : 0);
  glUniform1f(at.reflectionIntensity, scene.reflectionIntensity);
  glUniform1i(at.encodeOutput, encode ? 1 : 0);

  uploadProjectors(view, {at.projectorCount, at.projectorPosition, at.projectorDirection,
                          at.projectorColor, at.projectorCone});
  glActiveTexture(GL_TEXTURE3);
  // Some compare-mode depth texture is bound even with shadows off, because the sampler in the
  // program still refers to this unit.
  glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTexture_ : dummyShadow_);
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_CUBE_MAP, sampled(scene.reflectionCubeMap, dummyCube_));
}

void GlDevice::setMaterialUniforms(MeshProgram& program, const MaterialParams& material) {
  const MeshProgramLocations& at = program.at;
  glUniform4fv(at.color, 1, glm::value_ptr(material.color));
  glUniform4fv(at.emission, 1, glm::value_ptr(material.emission));
  glUniform4fv(at.specColor, 1, glm::value_ptr(material.specColor));
  glUniform4fv(at.mainTexST, 1, glm::value_ptr(material.mainTexST));
  glUniform1f(at.gloss, material.glossiness * material.glossMapScale);
  glUniform1f(at.metallic, material.metallic);
  // Without an occlusion texture the strength goes to 0, whatever the material says.
  glUniform1f(at.occlusionStrength, material.occlusionTex ? material.occlusionStrength : 0.0f);
  // Units 0 to 2 belong to the material, 3 and 4 to the view, so a change of material leaves the
  // shadow map and the reflection bound.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sampled(material.mainTex, white_));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sampled(material.detailTex, white_));
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, sampled(material.occlusionTex, white_));
}

void GlDevice::uploadProjectors(const ViewPacket& view, const ProjectorUniforms& at) {
  // Projectors beyond kMaxProjectors are left out; those first in the list are kept. The bound
  // also protects the fixed arrays below.
  int count = std::min<int>(static_cast<int>(view.projectors.size()), kMaxProjectors);
  glm::vec3 positions[kMaxProjectors], directions[kMaxProjectors], colors[kMaxProjectors],
      cones[kMaxProjectors];
  for (int i = 0; i < count; ++i) {
    const SpotLight& spot = view.projectors[static_cast<std::size_t>(i)];
    positions[i] = spot.position;
    directions[i] = spot.direction;
    colors[i] = spot.color;
    // The outer cosine is the smaller of the two, as the wider angle has the lower cosine: 30
    // degrees gives 0.866, 20 degrees 0.940.
    cones[i] = {spot.cosOuter, spot.cosInner, spot.range};
  }
  // Sent even when it is 0: the arrays are then left alone and the program still holds those of an
  // earlier view.
  glUniform1i(at.count, count);
  if (count > 0) {
    glUniform3fv(at.position, count, glm::value_ptr(positions[0]));
    glUniform3fv(at.direction, count, glm::value_ptr(directions[0]));
    glUniform3fv(at.color, count, glm::value_ptr(colors[0]));
    glUniform3fv(at.cone, count, glm::value_ptr(cones[0]));
  }
}

}  // namespace lh
