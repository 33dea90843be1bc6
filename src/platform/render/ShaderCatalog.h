#pragma once
// The shader programs materials can name, their keyword variants, and how a material's named
// values become the fixed parameters a program reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/RenderTypes.h"

namespace lh {

enum class ShaderProgram : std::uint8_t {
  Standard,          // "Standard": Lambert + Blinn-Phong, metallic tint of the highlight
  StandardSpecular,  // "Standard (Specular setup)": highlight colour from _SpecColor
  MobileDiffuse,     // "Mobile/Diffuse": Lambert only
  LegacyDiffuse,     // "Legacy Shaders/Diffuse": Lambert only
  Unlit,             // "Unlit": texture times colour, fogged
  UI,                // "UI": the 2D pass
  Sky,               // "Sky": gradient or cube map behind everything
};
constexpr int kShaderProgramCount = 7;

// Content name of a program ("Mobile/Diffuse").
std::string_view shaderProgramName(ShaderProgram program);
// False when no program has that name.
bool findShaderProgram(std::string_view name, ShaderProgram& program);
// Whether the program draws meshes of the 3D pass (UI and Sky do not).
bool isMeshProgram(ShaderProgram program);

// Keyword variant bits. Only the bits a program uses are kept, so each program has its own set.
enum VariantBits : std::uint32_t {
  kVariantSpecularOff = 1u << 0,   // _SPECULARHIGHLIGHTS_OFF or _SpecularHighlights 0
  kVariantDetailAlbedo = 1u << 1,  // a _DetailAlbedoMap is set
  kVariantTransparent = 1u << 2,   // alpha-blended output
  kVariantCount = 1u << 3,
};
std::uint32_t variantMaskFor(ShaderProgram program);

// Everything a mesh program needs from a material, resolved once per frame.
struct MaterialParams {
  ShaderProgram program = ShaderProgram::Standard;
  std::uint32_t variant = 0;
  glm::vec4 color{1.0f};                        // _Color
  glm::vec4 emission{0.0f};                     // _EmisColor (or _EmissionColor), times the albedo
  glm::vec4 specColor{0.2f};                    // _SpecColor
  glm::vec4 mainTexST{1.0f, 1.0f, 0.0f, 0.0f};  // _MainTex_ST: scale xy, offset zw
  float glossiness = 0.5f;                      // _Glossiness
  float glossMapScale = 1.0f;                   // _GlossMapScale
  float metallic = 0.0f;                        // _Metallic
  float occlusionStrength = 1.0f;               // _OcclusionStrength
  TextureHandle mainTex, detailTex, occlusionTex;
  bool transparent = false;
};

// Unknown shader names fall back to "Standard" and set unknownShader, so the caller can say so.
MaterialParams resolveMaterial(const MaterialDesc& desc, bool* unknownShader = nullptr);

}  // namespace lh
