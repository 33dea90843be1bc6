/*
 * Holds the GLSL text of the renderer's programs and turns it into linked GL programs on first
 * use. mesh and fixed each look in a slot, and on the first request pass the text to build, which
 * puts header, defines and shared functions in front, asks the program cache, and compiles only
 * after a miss. A slot is tried once: a failed program stays 0 and its log goes to failures_.
 * buildEverything walks the same two paths for all programs at once, so it reports what a later
 * draw would otherwise run into.
 */
#include "platform/render/GlShaders.h"

#include "platform/core/Log.h"
#include "platform/render/GlRainShaders.h"

namespace lh {

namespace {

// Shared by the mesh programs. Colours arrive sRGB-encoded; light is summed in linear space.
const char* kCommon = R"(
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }
)";

// Used by all mesh programs and variants. The main texture's coordinates take the uMainTexST scale
// and offset, while vDetailUv stays raw and serves both the detail and the occlusion texture. The
// normal offset moves only the shadow lookup; gl_Position uses the unshifted position, so the
// shape on screen does not change with it.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uMainTexST;
uniform float uShadowNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec2 vDetailUv;
out vec4 vColor;
out vec4 vShadowPosition;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv * uMainTexST.xy + uMainTexST.zw;
  vDetailUv = aUv;
  vColor = aColor;
  // Pushing the lookup out along the normal keeps lit faces free of shadow acne.
  vShadowPosition = uShadowMatrix * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec2 vDetailUv;
in vec4 vColor;
in vec4 vShadowPosition;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec4 uSpecColor;
uniform float uGloss;
uniform float uMetallic;
uniform float uOcclusionStrength;
uniform sampler2D uMainTex;
uniform sampler2D uDetailTex;
uniform sampler2D uOcclusionTex;
uniform highp sampler2DShadow uShadowMap;
uniform samplerCube uReflectionCube;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uShadowRadius;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCameraPosition;
uniform int uReflectionOn;
uniform float uReflectionIntensity;
uniform int uEncodeOutput;
uniform int uProjectorCount;
uniform vec3 uProjectorPosition[4];
uniform vec3 uProjectorDirection[4];
uniform vec3 uProjectorColor[4];
uniform vec3 uProjectorCone[4];  // cos outer, cos inner, range
out vec4 fragColor;

float sunVisibility() {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadowPosition.xyz / vShadowPosition.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float lit = 0.0;
  float taps = 0.0;
  for (int y = -uShadowRadius; y <= uShadowRadius; ++y) {
    for (int x = -uShadowRadius; x <= uShadowRadius; ++x) {
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - 0.0008));
      taps += 1.0;
    }
  }
  // Fade out towards the map's rim so the shadow's end is not a hard line.
  vec2 rim = min(p.xy, 1.0 - p.xy);
  float fade = clamp(min(rim.x, rim.y) * 12.0, 0.0, 1.0);
  return 1.0 - (1.0 - lit / taps) * uShadowStrength * fade;
}

vec3 spotLight(int i, vec3 n, vec3 albedo) {
  vec3 toLight = uProjectorPosition[i] - vWorldPosition;
  float distance = length(toLight);
  vec3 l = toLight / max(distance, 1e-4);
  float cone = smoothstep(uProjectorCone[i].x, uProjectorCone[i].y, dot(-l, uProjectorDirection[i]));
  float reach = clamp(1.0 - distance / uProjectorCone[i].z, 0.0, 1.0);
  return albedo * uProjectorColor[i] * max(dot(n, l), 0.0) * cone * reach * reach;
}

void main() {
  vec4 tint = uColor * vColor;
  vec4 base = texture(uMainTex, vUv);
  vec3 albedo = toLinear(base.rgb) * toLinear(tint.rgb);
  float alpha = base.a * tint.a;
#ifdef DETAIL_ALBEDO
  // Detail colour doubled (in display space) so a mid-grey base shows the detail unchanged.
  vec4 detail = texture(uDetailTex, vDetailUv);
  albedo *= mix(vec3(1.0), toLinear(detail.rgb) * 4.595, detail.a);
#endif
  vec3 color;
#ifdef UNLIT
  color = albedo;
#else
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorldPosition);
  vec3 l = -uSunDirection;
  float ndl = max(dot(n, l), 0.0);
  float occlusion = mix(1.0, texture(uOcclusionTex, vDetailUv).g, uOcclusionStrength);
  vec3 sun = uSunColor * ndl * sunVisibility();
  vec3 diffuse = albedo;
#ifdef SPECULAR_LIGHTING
#ifdef SPECULAR_SETUP
  vec3 specular = toLinear(uSpecColor.rgb);
  diffuse *= 1.0 - max(specular.r, max(specular.g, specular.b));
#else
  vec3 specular = mix(vec3(0.04), albedo, uMetallic);
  diffuse *= 1.0 - uMetallic;
#endif
#endif
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * occlusion;
  color = diffuse * (ambient + sun);
  for (int i = 0; i < uProjectorCount; ++i) color += spotLight(i, n, diffuse);
#if defined(SPECULAR_LIGHTING) && !defined(SPECULAR_OFF)
  float gloss = clamp(uGloss, 0.0, 1.0);
  float power = exp2(gloss * 10.0 + 1.0);
  vec3 h = normalize(l + v);
  color += specular * sun * pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.13;
  vec3 r = reflect(-v, n);
  vec3 environment = uReflectionOn == 1
      ? toLinear(textureLod(uReflectionCube, r, (1.0 - gloss) * 6.0).rgb)
      : mix(uAmbientGround, uAmbientSky, r.y * 0.5 + 0.5);
  float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
  vec3 reflectance = specular + (max(vec3(gloss), specular) - specular) * fresnel;
  color += environment * reflectance * uReflectionIntensity * occlusion;
#endif
#endif
  // Self-illumination in the surface's own colour: a lamp glass glows in its tint and a cab
  // interior lit by the sky brightens without washing out to white.
  color += albedo * toLinear(uEmission.rgb);
  if (uFogOn == 1) {
    float distance = length(uCameraPosition - vWorldPosition);
    float visible = clamp((uFogRange.y - distance) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    color = mix(uFogColor, color, visible);
  }
#ifndef TRANSPARENT
  alpha = 1.0;
#endif
  fragColor = vec4(uEncodeOutput == 1 ? toDisplay(color) : color, alpha);
}
)";

// The position sits at location 0 as in kMeshVertex, and no other attribute is read.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightMatrix;
void main() { gl_Position = uLightMatrix * uModel * vec4(aPosition, 1.0); }
)";

// The colour is a constant; the depth of the triangles comes from rasterising them, not from this
// shader.
const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle that covers the screen; uv runs 0..1 over the visible part.
const char* kFullscreenVertex = R"(
out vec2 vUv;
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  vNdc = p * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// Each pixel is unprojected at the far plane, and as the matrix holds rotation only, the result is
// a view direction. A sky cube replaces everything else: gradient, stars, moon, sun and clouds
// belong to the other branch. The gradient tests the sign of d.y first because pow of a negative
// base is undefined in GLSL. The step at 0.9975 lets about one cell in 400 carry a star. For
// clouds, coverage 0.5 puts the edge at 0.5, so noise below 0.38 is clear and noise above 0.62 is
// full cloud.
const char* kSkyFragment = R"(
in vec2 vUv;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;  // the camera's rotation only
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDisc;
uniform vec3 uSunToward;
uniform float uSunSize;
uniform int uCubeOn;
uniform samplerCube uSkyCube;
uniform int uEncodeOutput;
uniform vec3 uMoonToward;
uniform vec3 uMoonColor;
uniform float uStars;
uniform float uCloudCoverage;
uniform vec3 uCloudColor;
uniform float uCloudOffset;
out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 45.164))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = hash(vec3(i, 1.0)), b = hash(vec3(i + vec2(1.0, 0.0), 1.0));
  float c = hash(vec3(i + vec2(0.0, 1.0), 1.0)), e = hash(vec3(i + vec2(1.0, 1.0), 1.0));
  return mix(mix(a, b, u.x), mix(c, e, u.x), u.y);
}
float clouds(vec3 d) {
  // The cloud layer as a plane overhead, fading into the haze near the horizon.
  vec2 p = d.xz / max(d.y, 0.04) * 0.7 + vec2(uCloudOffset, 0.0);
  float n = 0.0, amplitude = 0.5;
  for (int i = 0; i < 4; ++i) {
    n += noise(p) * amplitude;
    p = p * 2.03 + vec2(1.7, 9.2);
    amplitude *= 0.5;
  }
  float edge = 1.0 - uCloudCoverage;
  return smoothstep(edge - 0.12, edge + 0.12, n) * smoothstep(0.0, 0.12, d.y);
}
void main() {
  vec4 p = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(p.xyz / p.w);
  vec3 color;
  if (uCubeOn == 1) {
    color = toLinear(texture(uSkyCube, d).rgb);
  } else {
    float up = d.y;
    color = up >= 0.0 ? mix(toLinear(uHorizon), toLinear(uTop), pow(up, 0.45))
                      : mix(toLinear(uHorizon), toLinear(uGround), pow(-up, 0.3));
    if (up > 0.0) {
      float twinkle = hash(floor(d * 420.0));
      color += vec3(uStars) * step(0.9975, twinkle) * smoothstep(0.0, 0.2, up);
      float m = dot(d, uMoonToward);
      color += toLinear(uMoonColor) * (smoothstep(0.99955, 0.9997, m) * 2.0 + pow(max(m, 0.0), 400.0) * 0.3);
    }
    float s = dot(d, uSunToward);
    color += toLinear(uSunDisc) * (smoothstep(uSunSize - 0.0003, uSunSize, s) * 4.0 +
                                   pow(max(s, 0.0), 200.0) * 0.6 + pow(max(s, 0.0), 8.0) * 0.15);
    if (up > 0.0 && uCloudCoverage > 0.0) color = mix(color, toLinear(uCloudColor), clouds(d) * 0.92);
  }
  fragColor = vec4(uEncodeOutput == 1 ? toDisplay(color) : color, 1.0);
}
)";

// The order matters: the scene is made linear before the linear bloom is added, and grading works
// on that sum before the one encoding at the end. Saturation can push a channel below zero, so it
// is clamped before the contrast pow. Mid grey 0.18 is the pivot and comes out unchanged at any
// contrast. The shoulder leaves 0.5 as it is, turns 1.0 into 0.6 + 0.4 * (1 - exp(-1)) = 0.853 and
// approaches 1.0 without passing it. With uGrading off, toDisplay simply clips at 1.
const char* kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform int uSceneEncoded;
uniform int uBloomOn;
uniform float uBloomIntensity;
uniform float uExposure;
uniform int uGrading;
uniform int uTonemap;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uFilter;
out vec4 fragColor;
// Linear up to 0.6 and rolling off towards white above: highlights keep their detail while
// shadows and mid-tones come out as lit, so a raised night exposure really brightens the night
// (a filmic toe would give most of it back in the dark parts of the picture).
vec3 shoulder(vec3 x) {
  return min(x, 0.6) + 0.4 * (1.0 - exp(-max(x - 0.6, 0.0) / 0.4));
}
void main() {
  vec2 uv = vec2(vUv.x, 1.0 - vUv.y);  // offscreen pictures are stored top row first
  vec3 c = texture(uScene, uv).rgb;
  if (uSceneEncoded == 1) c = toLinear(c);
  if (uBloomOn == 1) c += texture(uBloom, uv).rgb * uBloomIntensity;
  if (uGrading == 1) {
    c *= uExposure * uFilter;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(luma), c, uSaturation), 0.0);
    // Contrast in stops about mid grey: black stays black instead of being cut off below it.
    c = 0.18 * pow(c / 0.18, vec3(uContrast));
    if (uTonemap == 1) c = shoulder(c);
  }
  fragColor = vec4(toDisplay(c), 1.0);
}
)";

// Averages four taps half of uTexel away on the diagonals, then scales the colour by how far its
// brightest channel exceeds the threshold. Brightness 1.5 with threshold 1.0 gives 0.5 / 1.5 =
// 0.333, so the brightest channel ends at 0.5 and the hue is kept; at or below the threshold the
// result is black. The floor of 1e-4 avoids dividing by zero on black pixels. The output is
// linear, as kCompositeFragment adds it to linear colour.
const char* kBloomPrefilterFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
uniform int uSourceEncoded;
out vec4 fragColor;
void main() {
  vec3 c = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    vec2 offset = vec2(i & 1, i >> 1) * 2.0 - 1.0;
    c += texture(uSource, vUv + offset * uTexel * 0.5).rgb * 0.25;
  }
  if (uSourceEncoded == 1) c = toLinear(c);
  float brightness = max(c.r, max(c.g, c.b));
  float knee = max(brightness - uThreshold, 0.0) / max(brightness, 1e-4);
  fragColor = vec4(c * knee, 1.0);
}
)";

// Blurs along uStep only, so a round blur takes one draw across and one down. The offsets fall
// between texels and let linear filtering weigh two of them in one tap, so the source must be
// sampled with linear filtering. The weights sum to 1 (0.227 + 2 * 0.316 + 2 * 0.070), which keeps
// the brightness unchanged.
const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur direction
out vec4 fragColor;
void main() {
  // Nine-tap Gaussian folded into five bilinear taps.
  vec3 c = texture(uSource, vUv).rgb * 0.2270270;
  c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
  c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
  c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
  c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
  fragColor = vec4(c, 1.0);
}
)";

// Positions are in pixels from the top left corner, and y is flipped for GL. On a 1920 by 1080
// screen, (0, 0) maps to (-1, 1) and (480, 270) to (-0.5, 0.5).
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0,
                     0.0, 1.0);
}
)";

// Multiplies the values as sampled, with no conversion to linear space or back, unlike the mesh
// shader.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Each define ends in a line break because a preprocessor directive takes a whole line. The text
// becomes part of the sources the cache hashes, so each combination gets a key of its own.
// Standard with the transparent bit, for example, yields SPECULAR_LIGHTING and TRANSPARENT.
std::string programDefines(ShaderProgram program, std::uint32_t variant) {
  std::string defines;
  switch (program) {
    case ShaderProgram::Standard:
      defines += "#define SPECULAR_LIGHTING\n";
      break;
    case ShaderProgram::StandardSpecular:
      defines += "#define SPECULAR_LIGHTING\n#define SPECULAR_SETUP\n";
      break;
    case ShaderProgram::Unlit:
      defines += "#define UNLIT\n";
      break;
    default:
      break;
  }
  if (variant & kVariantSpecularOff) defines += "#define SPECULAR_OFF\n";
  if (variant & kVariantDetailAlbedo) defines += "#define DETAIL_ALBEDO\n";
  if (variant & kVariantTransparent) defines += "#define TRANSPARENT\n";
  return defines;
}

// Returns a shader the caller must delete, or 0 after appending the driver's message to log and
// deleting the shader itself.
GLuint compileStage(GLenum stage, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zero filled, so a driver that writes no message adds an empty string; longer messages are
    // cut to 2047 characters.
    char buffer[2048] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log += buffer;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Holds bare pointers to string literals, which live as long as the program, so copies need no
// ownership.
struct FixedSource {
  const char* label;
  const char* vertex;
  const char* fragment;
  const char* prelude = "";  // shared functions of both stages
};

// There is no default label, so a compiler can warn when a new FixedProgram lacks a case here.
FixedSource fixedSource(FixedProgram program) {
  switch (program) {
    case FixedProgram::Shadow:
      return {"Shadow", kShadowVertex, kShadowFragment};
    case FixedProgram::Sky:
      return {"Sky", kFullscreenVertex, kSkyFragment};
    case FixedProgram::Composite:
      return {"Composite", kFullscreenVertex, kCompositeFragment};
    case FixedProgram::BloomPrefilter:
      return {"BloomPrefilter", kFullscreenVertex, kBloomPrefilterFragment};
    case FixedProgram::Blur:
      return {"Blur", kFullscreenVertex, kBlurFragment};
    case FixedProgram::Ui:
      return {"UI", kUiVertex, kUiFragment};
    case FixedProgram::RainStreaks:
      return {"RainStreaks", rain_shaders::kStreakVertex, rain_shaders::kStreakFragment,
              rain_shaders::kHash};
    case FixedProgram::RainSplashes:
      return {"RainSplashes", rain_shaders::kSplashVertex, rain_shaders::kSplashFragment,
              rain_shaders::kHash};
    // Count is the bound for loops such as the one in buildEverything and names no program.
    case FixedProgram::Count:
      break;
  }
  return {"", "", ""};
}

// The values are matched to the members of MeshProgramLocations by position, so both lists must
// change together. A uniform that a variant does not use, such as uSunDirection under UNLIT, gives
// -1, and glUniform calls silently ignore that location. This lets one list serve all variants.
MeshProgramLocations locateMeshUniforms(GLuint id) {
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  return {at("uModel"),
          at("uNormalMatrix"),
          at("uViewProjection"),
          at("uShadowMatrix"),
          at("uMainTexST"),
          at("uShadowNormalOffset"),
          at("uColor"),
          at("uEmission"),
          at("uSpecColor"),
          at("uGloss"),
          at("uMetallic"),
          at("uOcclusionStrength"),
          at("uMainTex"),
          at("uDetailTex"),
          at("uOcclusionTex"),
          at("uShadowMap"),
          at("uReflectionCube"),
          at("uSunDirection"),
          at("uSunColor"),
          at("uShadowOn"),
          at("uShadowStrength"),
          at("uShadowTexel"),
          at("uShadowRadius"),
          at("uAmbientSky"),
          at("uAmbientGround"),
          at("uFogOn"),
          at("uFogColor"),
          at("uFogRange"),
          at("uCameraPosition"),
          at("uReflectionOn"),
          at("uReflectionIntensity"),
          at("uEncodeOutput"),
          at("uProjectorCount"),
          at("uProjectorPosition"),
          at("uProjectorDirection"),
          at("uProjectorColor"),
          at("uProjectorCone")};
}

}  // namespace

// Deleting programs needs the GL context that made them to be current still. Slots never
// requested, or whose build failed, hold 0 and are skipped.
GlShaderLibrary::~GlShaderLibrary() {
  for (auto& variants : mesh_) {
    for (MeshProgram& program : variants) {
      if (program.id) glDeleteProgram(program.id);
    }
  }
  for (GLuint id : fixed_) {
    if (id) glDeleteProgram(id);
  }
}

// Returns a linked program or 0. The label appears only in messages and takes no part in the cache
// key, so renaming a program leaves its kept file usable.
GLuint GlShaderLibrary::build(const std::string& label, const std::string& defines,
                              const char* vertex, const char* fragment) {
  // The version directive has to come before everything else in the text, so the defines follow
  // it. GLSL ES gives fragment shaders no default float precision, hence the precision lines.
  std::string header = gles_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             : "#version 330 core\n";
  const std::string vertexText = header + defines + kCommon + vertex;
  const std::string fragmentText = header + defines + kCommon + fragment;
  // The zero byte marks where one stage ends, so text moved from the end of the vertex stage to
  // the start of the fragment stage still changes the key.
  const std::string sources = vertexText + '\0' + fragmentText;
  GLuint program = glCreateProgram();
  // After a hit the program is already linked, and neither stage is compiled.
  if (cache_.load(program, sources)) return program;
  // A program the driver refused a binary for starts again from a clean object.
  glDeleteProgram(program);
  program = glCreateProgram();
  std::string log;
  if (compileAndLink(program, vertexText, fragmentText, log)) {
    // Stored only after a successful link, so a broken shader is compiled again, and its errors
    // seen again, on the next run.
    cache_.store(program, sources);
    return program;
  }
  glDeleteProgram(program);
  // Kept as well as logged, because buildEverything returns these entries to its caller.
  failures_.push_back(label + ": " + log);
  log::error("Renderer: shader \"" + label + "\" does not build: " + log);
  return 0;
}

// Links into the program object it is given and leaves that object to the caller, also on failure.
// The shader objects are its own and are gone when it returns.
bool GlShaderLibrary::compileAndLink(GLuint program, const std::string& vertex,
                                     const std::string& fragment, std::string& log) {
  GLuint vs = compileStage(GL_VERTEX_SHADER, vertex, log);
  // The fragment stage is not compiled after a vertex error, so the log then holds the vertex
  // message alone.
  GLuint fs = vs ? compileStage(GL_FRAGMENT_SHADER, fragment, log) : 0;
  GLint ok = GL_FALSE;
  if (vs && fs) {
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint takes effect at the next link, so it has to be set before glLinkProgram.
    cache_.prepareForLinking(program);
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buffer[2048] = {};
      glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
      log += buffer;
    }
    // A shader that is still attached is only marked for deletion; detaching lets the deletes
    // below free it now. The linked program no longer needs it.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return ok == GL_TRUE;
}

// Returns a pointer into mesh_, or nullptr when the program does not build, so callers must test
// it before drawing.
MeshProgram* GlShaderLibrary::mesh(ShaderProgram program, std::uint32_t variant) {
  auto p = static_cast<std::size_t>(program);
  // Bits the program does not use are dropped so that equal programs share a slot: with mask 5,
  // variant 7 becomes 5.
  variant &= variantMaskFor(program);
  MeshProgram& slot = mesh_[p][variant];
  if (!meshTried_[p][variant]) {
    // Set before the build, so a failing shader is not compiled again on each draw that asks for
    // it.
    meshTried_[p][variant] = true;
    std::string label =
        std::string(shaderProgramName(program)) + " variant " + std::to_string(variant);
    slot.id = build(label, programDefines(program, variant), kMeshVertex, kMeshFragment);
    if (slot.id) {
      slot.at = locateMeshUniforms(slot.id);
      // glUniform1i acts on the program in use, so this first request replaces the caller's
      // current program. Sampler units are program state and need setting only once, but a program
      // loaded from a binary starts with default uniforms, so both ways through build need it.
      // Left at 0, the 2D, shadow and cube samplers would share one unit, which GL rejects at draw
      // time.
      glUseProgram(slot.id);
      glUniform1i(slot.at.mainTex, 0);
      glUniform1i(slot.at.detailTex, 1);
      glUniform1i(slot.at.occlusionTex, 2);
      glUniform1i(slot.at.shadowMap, 3);
      glUniform1i(slot.at.reflectionCube, 4);
    }
  }
  return slot.id ? &slot : nullptr;
}

// Tries each program once, like mesh, and keeps returning 0 after a failure; drawRain and
// drawSplashes test for that before touching any GL state.
GLuint GlShaderLibrary::fixed(FixedProgram program) {
  auto p = static_cast<std::size_t>(program);
  if (!fixedTried_[p]) {
    fixedTried_[p] = true;
    FixedSource source = fixedSource(program);
    // The prelude goes in where mesh programs pass their defines, which puts the rain hash
    // functions ahead of both stages.
    fixed_[p] = build(source.label, source.prelude, source.vertex, source.fragment);
  }
  return fixed_[p];
}

// Goes through fixed, so the first lookup may build the program. The name is looked up in the
// driver on each call, while mesh programs keep their locations in the slot.
GLint GlShaderLibrary::location(FixedProgram program, const char* name) {
  return glGetUniformLocation(fixed(program), name);
}

// Returns only the failures added by this call. A program that already failed on an earlier
// request is not tried again and so is not in the result.
std::vector<std::string> GlShaderLibrary::buildEverything() {
  // Kept as a count because push_back may move the vector's storage and invalidate an iterator
  // taken here.
  std::size_t before = failures_.size();
  for (int p = 0; p < kShaderProgramCount; ++p) {
    auto program = static_cast<ShaderProgram>(p);
    if (!isMeshProgram(program)) continue;
    std::uint32_t mask = variantMaskFor(program);
    for (std::uint32_t variant = 0; variant < kVariantCount; ++variant) {
      // A variant with bits outside the mask would fold onto a slot visited anyway. With mask 5,
      // variants 0, 1, 4 and 5 are built, while 2 would only repeat 0.
      if ((variant & mask) == variant) mesh(program, variant);
    }
  }
  for (int f = 0; f < static_cast<int>(FixedProgram::Count); ++f)
    fixed(static_cast<FixedProgram>(f));
  return {failures_.begin() + static_cast<std::ptrdiff_t>(before), failures_.end()};
}

}  // namespace lh
