// The end of a GL frame: resolving the screen picture, bloom, the composite to the window, the
// 2D pass and read-backs.
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GlDevice.h"

namespace lh {

// Keeps the two half-size bloom pictures until the requested size changes. Deleting name 0 is a
// no-op in GL, so the first call takes the same path as a resize. On a rebuild the framebuffer and
// texture bindings are left changed, so callers must bind their own afterwards.
void GlDevice::ensureBloom(glm::ivec2 size) {
  if (bloom_.size == size && (bloom_.fbo[0] || size.x == 0)) return;
  glDeleteFramebuffers(2, bloom_.fbo);
  glDeleteTextures(2, bloom_.texture);
  bloom_ = {};
  bloom_.size = size;
  if (size.x <= 0 || size.y <= 0) return;
  for (int i = 0; i < 2; ++i) {
    bloom_.texture[i] = makeSceneTexture(size);
    // makeSceneTexture leaves the new texture bound, which is what these calls act on. Linear
    // filtering smooths the half-size picture when it is enlarged, and clamping keeps the blur
    // from pulling in colour from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &bloom_.fbo[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, bloom_.fbo[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloom_.texture[i],
                           0);
  }
}

void GlDevice::endFrame(const PostEffectsDesc& post, const UiDrawList& ui) {
  // The scissor would clip the resolve blit as well as the fullscreen draws, and the other three
  // states could reject or mix their pixels.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Later passes sample scene_.color, which receives the multisampled picture only through this
  // blit. A multisample resolve needs source and destination rectangles of equal size.
  if (scene_.msFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
    glBlitFramebuffer(0, 0, scene_.size.x, scene_.size.y, 0, 0, scene_.size.x, scene_.size.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // Cleared every frame because runBloom can return early; otherwise composite would add the glow
  // of an earlier frame.
  bloomReady_ = false;
  if (post.bloom) runBloom(post);
  composite(post);
  drawUi(ui);
  GLenum error = glGetError();
  if (error != GL_NO_ERROR && !errorLogged_) {
    errorLogged_ = true;  // once: a repeating error would flood the log every frame
    log::error("Renderer: GL error " + std::to_string(error) + " during the frame");
  }
}

void GlDevice::runBloom(const PostEffectsDesc& post) {
  GLuint prefilter = shaders_.fixed(FixedProgram::BloomPrefilter);
  GLuint blur = shaders_.fixed(FixedProgram::Blur);
  if (!prefilter || !blur) return;
  // Halving rounds down, so 1281x721 becomes 640x360. The minimum of 1 keeps a one-pixel scene
  // from giving an empty picture and a division by zero in texel below.
  ensureBloom(glm::max(scene_.size / 2, glm::ivec2(1)));
  glViewport(0, 0, bloom_.size.x, bloom_.size.y);

  glBindFramebuffer(GL_FRAMEBUFFER, bloom_.fbo[0]);
  glUseProgram(prefilter);
  glm::vec2 sceneTexel = 1.0f / glm::vec2(scene_.size);
  glUniform2fv(shaders_.location(FixedProgram::BloomPrefilter, "uTexel"), 1,
               glm::value_ptr(sceneTexel));
  glUniform1f(shaders_.location(FixedProgram::BloomPrefilter, "uThreshold"), post.bloomThreshold);
  glUniform1i(shaders_.location(FixedProgram::BloomPrefilter, "uSourceEncoded"),
              sceneLinear_ ? 0 : 1);
  glUniform1i(shaders_.location(FixedProgram::BloomPrefilter, "uSource"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  drawFullscreen();

  // Two rounds of a separable blur at half size, the second twice as wide, give a soft glow.
  glUseProgram(blur);
  glUniform1i(shaders_.location(FixedProgram::Blur, "uSource"), 0);
  GLint step = shaders_.location(FixedProgram::Blur, "uStep");
  glm::vec2 texel = 1.0f / glm::vec2(bloom_.size);
  // Each round blurs horizontally from picture 0 into 1, then vertically back into 0, so no pass
  // samples the picture it draws to and the result ends in texture[0], where composite looks for
  // it. At 640 wide the horizontal steps are 1/640, then 2/640.
  for (float spread : {1.0f, 2.0f}) {
    glBindFramebuffer(GL_FRAMEBUFFER, bloom_.fbo[1]);
    glBindTexture(GL_TEXTURE_2D, bloom_.texture[0]);
    glUniform2f(step, texel.x * spread, 0.0f);
    drawFullscreen();
    glBindFramebuffer(GL_FRAMEBUFFER, bloom_.fbo[0]);
    glBindTexture(GL_TEXTURE_2D, bloom_.texture[1]);
    glUniform2f(step, 0.0f, texel.y * spread);
    drawFullscreen();
  }
  bloomReady_ = true;
}

void GlDevice::composite(const PostEffectsDesc& post) {
  GLuint program = shaders_.fixed(FixedProgram::Composite);
  // The window and its full viewport are bound before the program check because drawUi relies on
  // both, so the UI still lands in the window when this pass has no program.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frame_.drawableSize.x, frame_.drawableSize.y);
  if (!program) {
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);  // unmistakable: the composite did not build
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  auto at = [this](const char* name) { return shaders_.location(FixedProgram::Composite, name); };
  glUseProgram(program);
  glUniform1i(at("uScene"), 0);
  glUniform1i(at("uBloom"), 1);
  glUniform1i(at("uSceneEncoded"), sceneLinear_ ? 0 : 1);
  glUniform1i(at("uBloomOn"), bloomReady_ ? 1 : 0);
  glUniform1f(at("uBloomIntensity"), post.bloomIntensity);
  // Exposure is given in stops: 0 leaves the brightness alone, 1 doubles it and -1 halves it.
  glUniform1f(at("uExposure"), std::exp2(post.postExposure));
  glUniform1i(at("uGrading"), post.colorGrading ? 1 : 0);
  glUniform1i(at("uTonemap"), post.tonemapping ? 1 : 0);
  glUniform1f(at("uContrast"), post.contrast);
  glUniform1f(at("uSaturation"), post.saturation);
  glUniform3fv(at("uFilter"), 1, glm::value_ptr(post.colorFilter));
  // Unit 1 is filled first so that unit 0 is the active one afterwards. Without bloom, white_
  // takes the place of a missing or outdated bloom picture, and uBloomOn tells the shader which
  // case it has.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomReady_ ? bloom_.texture[0] : white_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scene_.color);
  drawFullscreen();
}

void GlDevice::drawUi(const UiDrawList& ui) {
  GLuint program = shaders_.fixed(FixedProgram::Ui);
  if (!program || ui.commands.empty() || ui.vertices.empty()) return;
  glm::ivec2 screen = frame_.drawableSize;
  glUseProgram(program);
  glUniform2f(shaders_.location(FixedProgram::Ui, "uScreenSize"), static_cast<float>(screen.x),
              static_cast<float>(screen.y));
  glUniform1i(shaders_.location(FixedProgram::Ui, "uTexture"), 0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  // The whole frame's vertices and indices are uploaded once; each command then draws a range of
  // them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
               ui.vertices.data(), GL_STREAM_DRAW);
  // The element buffer binding belongs to the vertex array, so this upload goes to the index
  // buffer held by uiVao_ and needs that array bound first.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * 4),
               ui.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Colour uses ordinary alpha blending, while alpha accumulates coverage: 0.5 drawn over 0.5
  // gives 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  for (const UiDrawCommand& command : ui.commands) {
    // A range past the end of the indices is skipped, since drawing it would read outside the
    // buffer. The 64-bit sum cannot wrap; a range ending exactly at the last index is drawn.
    if (command.firstIndex + static_cast<std::uint64_t>(command.indexCount) > ui.indices.size())
      continue;
    // A negative width means no clipping, while a width of 0 clips everything away.
    if (command.scissor.z >= 0) {
      glEnable(GL_SCISSOR_TEST);
      const glm::ivec4& s = command.scissor;
      // Command rectangles count y from the top, GL from the bottom: on a 720-high screen, y 100
      // with height 50 starts at 720 - 100 - 50 = 570. glScissor rejects negative heights, hence
      // the clamp.
      glScissor(s.x, screen.y - s.y - s.w, s.z, std::max(s.w, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, sampled(command.texture, white_));
    // With a bound index buffer the last argument is a byte offset: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(command.firstIndex) * 4));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Reads what the window's framebuffer holds now, UI included, so with a double-buffered window
// call it after endFrame and before the buffers are swapped.
bool GlDevice::readFrame(Image& out) {
  glm::ivec2 size = frame_.drawableSize;
  if (!scene_.fbo) return false;  // no frame rendered yet
  out.width = size.x;
  out.height = size.y;
  out.rgba.assign(static_cast<std::size_t>(size.x) * size.y * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // The window's rows run bottom up; pictures are handed out top row first.
  std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in; with 5 rows, 0 trades with 4 and 1 with 3, and the middle row
  // stays.
  for (int y = 0; y < size.y / 2; ++y) {
    std::uint8_t* a = &out.rgba[y * row];
    std::uint8_t* b = &out.rgba[(size.y - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return true;
}

// Reads through the texture's own framebuffer, created here if needed, and leaves it bound with
// the requested picture attached.
bool GlDevice::readTexture(std::uint32_t slot, int face, Image& out) {
  Texture* texture = textureAt(slot);
  if (!texture) return false;
  ensureTargetFramebuffer(*texture);
  glBindFramebuffer(GL_FRAMEBUFFER, texture->fbo);
  // The six cube face targets are consecutive, so face must be 0 to 5; 3, for example, selects
  // negative Y. Other kinds ignore face.
  GLenum target = texture->desc.kind == TextureKind::CubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face
                                                             : GL_TEXTURE_2D;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture->id, 0);
  // A texture whose format cannot be rendered to fails here, before out is touched.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  out.width = texture->desc.width;
  out.height = texture->desc.height;
  out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  return true;  // offscreen pictures are already top row first
}

}  // namespace lh
