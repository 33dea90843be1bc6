#pragma once
// GL programs of the renderer: the mesh programs with their keyword variants (built on first
// use), and the fixed programs of the shadow, sky, post and 2D passes. Needs a current context.
#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "platform/render/GlProgramCache.h"
#include "platform/render/ShaderCatalog.h"

namespace lh {

// Uniform locations of a mesh program; -1 where a variant optimised one away.
struct MeshProgramLocations {
  GLint model, normalMatrix, viewProjection, shadowMatrix, mainTexST, shadowNormalOffset;
  GLint color, emission, specColor, gloss, metallic, occlusionStrength;
  GLint mainTex, detailTex, occlusionTex, shadowMap, reflectionCube;
  GLint sunDirection, sunColor, shadowOn, shadowStrength, shadowTexel, shadowRadius;
  GLint ambientSky, ambientGround, fogOn, fogColor, fogRange, cameraPosition;
  GLint reflectionOn, reflectionIntensity, encodeOutput;
  GLint projectorCount, projectorPosition, projectorDirection, projectorColor, projectorCone;
};

struct MeshProgram {
  GLuint id = 0;
  MeshProgramLocations at{};
  std::uint64_t viewSerial = 0;  // the view whose uniforms it holds
};

enum class FixedProgram {
  Shadow,
  Sky,
  Composite,
  BloomPrefilter,
  Blur,
  Ui,
  RainStreaks,
  RainSplashes,
  Count
};

class GlShaderLibrary {
 public:
  // Linked programs are kept in `cacheFolder` between runs (none when empty).
  explicit GlShaderLibrary(bool gles, std::string cacheFolder = {})
      : gles_(gles), cache_(std::move(cacheFolder)) {}
  ~GlShaderLibrary();
  GlShaderLibrary(const GlShaderLibrary&) = delete;
  GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

  // Null when the variant does not compile (logged once; draws with it are skipped).
  MeshProgram* mesh(ShaderProgram program, std::uint32_t variant);
  // 0 when it does not compile.
  GLuint fixed(FixedProgram program);
  GLint location(FixedProgram program, const char* name);

  // Builds every program and every keyword variant; returns the ones that failed, with the log.
  std::vector<std::string> buildEverything();
  const GlProgramCache& cache() const { return cache_; }

 private:
  GLuint build(const std::string& label, const std::string& defines, const char* vertex,
               const char* fragment);
  bool compileAndLink(GLuint program, const std::string& vertex, const std::string& fragment,
                      std::string& log);
  bool gles_;
  GlProgramCache cache_;
  std::array<std::array<MeshProgram, kVariantCount>, kShaderProgramCount> mesh_{};
  std::array<std::array<bool, kVariantCount>, kShaderProgramCount> meshTried_{};
  std::array<GLuint, static_cast<std::size_t>(FixedProgram::Count)> fixed_{};
  std::array<bool, static_cast<std::size_t>(FixedProgram::Count)> fixedTried_{};
  std::vector<std::string> failures_;
};

constexpr int kMaxProjectors = 4;

}  // namespace lh
