/*
 * Translates between shader names and program values, and flattens a material's named values into
 * the fixed parameters a mesh program reads. resolveMaterial picks the program first, then lays
 * the material's values over the defaults, and last derives the variant bits, which depend on
 * both. The MaterialDesc lookups it uses treat a missing entry as normal and hand back a fallback
 * or an empty handle.
 */
#include "platform/render/ShaderCatalog.h"

#include <algorithm>
#include <array>

namespace lh {

namespace {

// Must stay in the order of ShaderProgram, because both lookups cast between index and enum value:
// index 2 is "Mobile/Diffuse" and MobileDiffuse.
constexpr std::array<std::string_view, kShaderProgramCount> kNames = {"Standard",
                                                                      "Standard (Specular setup)",
                                                                      "Mobile/Diffuse",
                                                                      "Legacy Shaders/Diffuse",
                                                                      "Unlit",
                                                                      "UI",
                                                                      "Sky"};

}  // namespace

std::string_view shaderProgramName(ShaderProgram program) {
  return kNames[static_cast<std::size_t>(program)];
}

// The match is exact, including case; without one, program keeps the value it had.
bool findShaderProgram(std::string_view name, ShaderProgram& program) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      program = static_cast<ShaderProgram>(i);
      return true;
    }
  }
  return false;
}

bool isMeshProgram(ShaderProgram program) {
  return program != ShaderProgram::UI && program != ShaderProgram::Sky;
}

std::uint32_t variantMaskFor(ShaderProgram program) {
  switch (program) {
    case ShaderProgram::Standard:
    case ShaderProgram::StandardSpecular:
      return kVariantSpecularOff | kVariantDetailAlbedo | kVariantTransparent;
    case ShaderProgram::MobileDiffuse:
    case ShaderProgram::LegacyDiffuse:
      return kVariantDetailAlbedo | kVariantTransparent;
    case ShaderProgram::Unlit:
      return kVariantTransparent;
    case ShaderProgram::UI:
    case ShaderProgram::Sky:
      return 0;
  }
  return 0;
}

MaterialParams resolveMaterial(const MaterialDesc& desc, bool* unknownShader) {
  MaterialParams params;
  bool known = findShaderProgram(desc.shader, params.program);
  // A material naming "UI" or "Sky" also gets Standard, but unknownShader stays false because the
  // name itself was found.
  if (!known || !isMeshProgram(params.program)) params.program = ShaderProgram::Standard;
  if (unknownShader) *unknownShader = !known;

  params.color = desc.color("_Color", params.color);
  // _EmisColor wins when both names are present; _EmissionColor serves only as its fallback, ahead
  // of the default.
  params.emission = desc.color("_EmisColor", desc.color("_EmissionColor", params.emission));
  params.specColor = desc.color("_SpecColor", params.specColor);
  params.mainTexST = desc.color("_MainTex_ST", params.mainTexST);
  params.glossiness = desc.getFloat("_Glossiness", params.glossiness);
  params.glossMapScale = desc.getFloat("_GlossMapScale", params.glossMapScale);
  params.metallic = desc.getFloat("_Metallic", params.metallic);
  params.occlusionStrength = desc.getFloat("_OcclusionStrength", params.occlusionStrength);
  params.mainTex = desc.texture("_MainTex");
  params.detailTex = desc.texture("_DetailAlbedoMap");
  params.occlusionTex = desc.texture("_OcclusionMap");
  params.transparent = desc.transparent;

  std::uint32_t variant = 0;
  // A missing _SpecularHighlights reads as 1, so highlights stay on unless the keyword or a stored
  // 0 turns them off.
  if (desc.isKeywordEnabled("_SPECULARHIGHLIGHTS_OFF") ||
      desc.getFloat("_SpecularHighlights", 1.0f) == 0.0f) {
    variant |= kVariantSpecularOff;
  }
  if (params.detailTex) variant |= kVariantDetailAlbedo;
  if (params.transparent) variant |= kVariantTransparent;
  // Drops bits the program has no use for: a transparent Unlit material with a detail map has 2 |
  // 4 = 6, masked by 4 to 4.
  params.variant = variant & variantMaskFor(params.program);
  return params;
}

glm::vec4 MaterialDesc::color(const std::string& name, glm::vec4 fallback) const {
  auto it = colors.find(name);
  return it == colors.end() ? fallback : it->second;
}

float MaterialDesc::getFloat(const std::string& name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

// An empty handle removes the entry, so texture() gives the same empty handle for a cleared name
// as for one never set.
void MaterialDesc::setTexture(const std::string& name, TextureHandle texture) {
  if (texture) {
    textures[name] = texture;
  } else {
    textures.erase(name);
  }
}

TextureHandle MaterialDesc::texture(const std::string& name) const {
  auto it = textures.find(name);
  return it == textures.end() ? TextureHandle{} : it->second;
}

// Keeps each keyword in the list once, however often it is enabled.
void MaterialDesc::enableKeyword(const std::string& keyword) {
  if (!isKeywordEnabled(keyword)) keywords.push_back(keyword);
}

void MaterialDesc::disableKeyword(const std::string& keyword) {
  keywords.erase(std::remove(keywords.begin(), keywords.end(), keyword), keywords.end());
}

bool MaterialDesc::isKeywordEnabled(const std::string& keyword) const {
  return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

}  // namespace lh
