// Shader names, keyword variants and named values of materials.
#include <gtest/gtest.h>

#include "platform/render/ShaderCatalog.h"

namespace lh {
namespace {

// Material descriptions go through resolveMaterial, which yields a program, a mask of variant bits
// and parameter values, and these tests check each part without a renderer or GL context. Name
// lookup, which needs no description, is checked on its own first. No state passes between tests,
// but two of them edit one description in steps, so their later checks build on the earlier edits.
TEST(ShaderCatalog, EveryContentNameFindsItsProgram) {
  struct Case {
    const char* name;
    ShaderProgram program;
  };
  for (Case c : {Case{"Standard", ShaderProgram::Standard},
                 Case{"Standard (Specular setup)", ShaderProgram::StandardSpecular},
                 Case{"Mobile/Diffuse", ShaderProgram::MobileDiffuse},
                 Case{"Legacy Shaders/Diffuse", ShaderProgram::LegacyDiffuse},
                 Case{"Unlit", ShaderProgram::Unlit}, Case{"UI", ShaderProgram::UI},
                 Case{"Sky", ShaderProgram::Sky}}) {
    ShaderProgram found{};
    // A failed lookup must end the test here, because the value-initialised result could still
    // equal the expected program by chance.
    ASSERT_TRUE(findShaderProgram(c.name, found)) << c.name;
    EXPECT_EQ(found, c.program);
    // Names must survive the round trip, so the two diffuse programs each give back their own
    // name.
    EXPECT_EQ(shaderProgramName(found), c.name);
  }
  ShaderProgram found{};
  EXPECT_FALSE(findShaderProgram("standard", found));  // names are exact
}

TEST(ShaderCatalog, UnknownShaderFallsBackToStandardAndSaysSo) {
  MaterialDesc desc;
  desc.shader = "Custom/Glitter";
  bool unknown = false;
  EXPECT_EQ(resolveMaterial(desc, &unknown).program, ShaderProgram::Standard);
  EXPECT_TRUE(unknown);
  desc.shader = "Sky";  // not a mesh program: meshes cannot be drawn with it
  EXPECT_EQ(resolveMaterial(desc, &unknown).program, ShaderProgram::Standard);
  // The flag still holds true from the call above, so this also shows that resolveMaterial clears
  // it for a known name, even when the program falls back.
  EXPECT_FALSE(unknown);
}

TEST(ShaderCatalog, KeywordsAndValuesSelectTheVariant) {
  struct Case {
    const char* shader;
    const char* keyword;
    // Zero selects the same variant bit as the keyword; either one is enough.
    float specularHighlights;
    bool detail;
    bool transparent;
    // Compared as a whole mask, so a stray extra bit fails as well as a missing one.
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"Standard", nullptr, 1.0f, false, false, 0},
      {"Standard", "_SPECULARHIGHLIGHTS_OFF", 1.0f, false, false, kVariantSpecularOff},
      {"Standard", nullptr, 0.0f, false, false, kVariantSpecularOff},
      {"Standard (Specular setup)", "_SPECULARHIGHLIGHTS_OFF", 1.0f, true, true,
       kVariantSpecularOff | kVariantDetailAlbedo | kVariantTransparent},
      {"Standard", "_SOMETHING_ELSE", 1.0f, true, false, kVariantDetailAlbedo},
      // Diffuse programs have no highlight to switch off; Unlit only knows transparency.
      {"Mobile/Diffuse", "_SPECULARHIGHLIGHTS_OFF", 1.0f, true, false, kVariantDetailAlbedo},
      {"Legacy Shaders/Diffuse", nullptr, 0.0f, false, true, kVariantTransparent},
      {"Unlit", "_SPECULARHIGHLIGHTS_OFF", 0.0f, true, true, kVariantTransparent},
  };
  for (const Case& c : cases) {
    MaterialDesc desc;
    desc.shader = c.shader;
    if (c.keyword) desc.enableKeyword(c.keyword);
    desc.setFloat("_SpecularHighlights", c.specularHighlights);
    // Any non-null handle will do, since resolving looks up no texture. The Unlit row asks for all
    // three bits this way and keeps only the transparent one.
    if (c.detail) desc.setTexture("_DetailAlbedoMap", TextureHandle{3, 1});
    desc.transparent = c.transparent;
    EXPECT_EQ(resolveMaterial(desc).variant, c.expected)
        << c.shader << " " << (c.keyword ? c.keyword : "");
  }
}

TEST(ShaderCatalog, NamedValuesReachTheParametersWithDefaultsForTheRest) {
  MaterialDesc desc;
  MaterialParams defaults = resolveMaterial(desc);
  EXPECT_EQ(defaults.color, glm::vec4(1.0f));
  EXPECT_EQ(defaults.emission, glm::vec4(0.0f));
  EXPECT_FLOAT_EQ(defaults.glossMapScale, 1.0f);
  EXPECT_FLOAT_EQ(defaults.occlusionStrength, 1.0f);

  desc.setColor("_Color", {0.5f, 0.4f, 0.3f, 1.0f});
  desc.setColor("_EmisColor", {0.2f, 0.2f, 0.3f, 1.0f});
  desc.setFloat("_GlossMapScale", 0.25f);
  desc.setFloat("_OcclusionStrength", 0.5f);
  desc.setTexture("_MainTex", TextureHandle{1, 4});
  MaterialParams params = resolveMaterial(desc);
  EXPECT_EQ(params.color, glm::vec4(0.5f, 0.4f, 0.3f, 1.0f));
  EXPECT_EQ(params.emission, glm::vec4(0.2f, 0.2f, 0.3f, 1.0f));
  EXPECT_FLOAT_EQ(params.glossMapScale, 0.25f);
  EXPECT_FLOAT_EQ(params.occlusionStrength, 0.5f);
  EXPECT_EQ(params.mainTex, (TextureHandle{1, 4}));

  // A null handle stands for no texture.
  desc.setTexture("_MainTex", {});  // clearing removes it
  EXPECT_TRUE(resolveMaterial(desc).mainTex.isNull());
  desc.enableKeyword("_SPECULARHIGHLIGHTS_OFF");
  desc.enableKeyword("_SPECULARHIGHLIGHTS_OFF");
  // Enabling twice keeps one entry, so the single disable below is enough to switch it off.
  EXPECT_EQ(desc.keywords.size(), 1u);
  desc.disableKeyword("_SPECULARHIGHLIGHTS_OFF");
  EXPECT_FALSE(desc.isKeywordEnabled("_SPECULARHIGHLIGHTS_OFF"));
}

}  // namespace
}  // namespace lh
