// The rain pass of a GL view: streaks around the camera, then splashes on the ground, both
// blended over the finished picture with depth tested so the truck and the world hide them.
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "platform/render/GlDevice.h"

namespace lh {

namespace {

constexpr int kSplashesAtFullRain = 500;
constexpr float kSplashRadius = 11.0f;  // metres around the camera where splashes are seen
constexpr float kSplashLife = 0.3f;     // seconds a splash lasts

// The light that falls on the drops from the sky and the sun, linear.
glm::vec3 skyLightOnDrops(const ViewPacket& view) {
  const SceneSettings& scene = view.scene;
  // The sky term stays when the sun is disabled, so drops keep some light at night.
  glm::vec3 light = linearFromSrgb(scene.ambientColor) * scene.ambientIntensity * 1.6f;
  if (view.sun.enabled) light += linearFromSrgb(view.sun.color) * view.sun.intensity * 0.25f;
  return light;
}

}  // namespace

// Sets the blend, depth and vertex array state that drawSplashes also relies on, and puts
// blending, depth writes and the vertex array back only after both draws.
void GlDevice::drawRain(const ViewPacket& view, const glm::mat4& viewProjection, bool encode) {
  const RainDesc& rain = view.scene.rain;
  const int streaks = rainStreakCount(rain);
  GLuint program = shaders_.fixed(FixedProgram::RainStreaks);
  if (streaks == 0 || !program) return;
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.4 over 1.0 gives 0.4 + 0.6
  // = 1.0, where the colour factors would give 0.16 + 0.6 = 0.76.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without depth writes, overlapping streaks blend instead of hiding one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // A core profile draws only with a vertex array bound, even when no attribute is read.
  glBindVertexArray(emptyVao_);

  auto at = [this](const char* name) { return shaders_.location(FixedProgram::RainStreaks, name); };
  const glm::vec3 light = skyLightOnDrops(view);
  // The shader centres the box on the camera in x and z, so its sides are twice the radius.
  const glm::vec3 box(rain.radius * 2.0f, rain.height, rain.radius * 2.0f);
  // A fall of (0, -9, 0) seen from a camera moving at (0, 0, 20) becomes (0, -9, -20), so streaks
  // slant with the camera's speed.
  const glm::vec3 relative = rain.fall - rain.cameraVelocity;
  glUseProgram(program);
  glUniformMatrix4fv(at("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(at("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  glUniform3fv(at("uFall"), 1, glm::value_ptr(rain.fall));
  glUniform3fv(at("uRelative"), 1, glm::value_ptr(relative));
  glUniform1f(at("uTime"), rain.time);
  glUniform3fv(at("uBox"), 1, glm::value_ptr(box));
  glUniform1f(at("uClearance"), rain.clearance);
  glUniform3fv(at("uLight"), 1, glm::value_ptr(light));
  glUniform1f(at("uAlpha"), 0.22f + 0.18f * rain.intensity);
  glUniform1i(at("uEncodeOutput"), encode ? 1 : 0);
  setRainProjectors(view, program);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, streaks);

  if (rainDrawCalls(rain, frame_.quality) > 1) drawSplashes(view, viewProjection, encode, light);

  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The plain name of a uniform array gives the location of its first element.
void GlDevice::setRainProjectors(const ViewPacket& view, GLuint program) {
  const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  uploadProjectors(view, {at("uProjectorCount"), at("uProjectorPosition"),
                          at("uProjectorDirection"), at("uProjectorColor"), at("uProjectorCone")});
}

// Must run inside drawRain's state; if the program is missing it just returns and drawRain still
// restores that state.
void GlDevice::drawSplashes(const ViewPacket& view, const glm::mat4& viewProjection, bool encode,
                            glm::vec3 light) {
  GLuint program = shaders_.fixed(FixedProgram::RainSplashes);
  const RainDesc& rain = view.scene.rain;
  if (!program) return;
  auto at = [this](const char* name) {
    return shaders_.location(FixedProgram::RainSplashes, name);
  };
  glUseProgram(program);
  glUniformMatrix4fv(at("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(at("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  glUniform1f(at("uTime"), rain.time);
  glUniform1f(at("uGroundHeight"), rain.groundHeight);
  glUniform1f(at("uRadius"), kSplashRadius);
  glUniform1f(at("uLife"), kSplashLife);
  glUniform3fv(at("uLight"), 1, glm::value_ptr(light * 1.3f));
  glUniform1f(at("uAlpha"), 0.5f);
  glUniform1i(at("uEncodeOutput"), encode ? 1 : 0);
  // Intensity 0.5 gives 250 splashes; a tiny one such as 0.001 truncates to 0 and is raised to 1.
  const int splashes = std::max(1, static_cast<int>(kSplashesAtFullRain * rain.intensity));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, splashes);
}

}  // namespace lh
