#pragma once
#include "platform/core/Layers.h"
// The descriptions the game fills in to talk to the renderer. Colours are sRGB-encoded as authored
// (the renderer lights in linear space); positions in metres, angles in degrees; world space is
// left-handed, y up, z forward.
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Handle.h"

namespace lh {

struct MeshTag;
struct TextureTag;
struct MaterialTag;
struct DrawItemTag;
struct CameraTag;
struct ProjectorTag;
using MeshHandle = Handle<MeshTag>;
using TextureHandle = Handle<TextureTag>;
using MaterialHandle = Handle<MaterialTag>;
using DrawItemHandle = Handle<DrawItemTag>;
using CameraHandle = Handle<CameraTag>;
using ProjectorHandle = Handle<ProjectorTag>;

// kAllLayers comes from platform/core/Layers.h.

// ---- textures ---------------------------------------------------------------------------------

enum class TextureKind {
  Image,         // pixels from memory, sampled by materials and the UI
  RenderTarget,  // a camera draws into it (colour + depth); sampled like an image afterwards
  CubeMap,       // six square faces (+X, -X, +Y, -Y, +Z, -Z); from memory or rendered by a camera
};

struct TextureDesc {
  TextureKind kind = TextureKind::Image;
  int width = 1;
  int height = 1;  // cube maps: equal to width
  bool mipmaps = true;
  bool filtered = true;  // bilinear (trilinear with mipmaps); false: nearest
  bool repeat = true;    // wrap; false: clamp to edge (render targets and cube maps always clamp)
};

// Pixels read back from the GPU: RGBA8, rows from the top of the picture.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  glm::u8vec4 pixel(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// ---- materials --------------------------------------------------------------------------------

// A shader by its content name with keywords and named values. Values not set read as the
// program's defaults (_Color white, _Glossiness 0.5, _GlossMapScale 1, _OcclusionStrength 1,
// _SpecularHighlights 1, _EmisColor black, _MainTex white).
struct MaterialDesc {
  std::string shader = "Standard";
  std::vector<std::string> keywords;
  std::map<std::string, glm::vec4> colors;
  std::map<std::string, float> floats;
  std::map<std::string, TextureHandle> textures;
  bool transparent = false;  // alpha-blended, drawn after the opaque pass, back to front

  void setColor(const std::string& name, glm::vec4 value) { colors[name] = value; }
  glm::vec4 color(const std::string& name, glm::vec4 fallback = glm::vec4(1.0f)) const;
  void setFloat(const std::string& name, float value) { floats[name] = value; }
  float getFloat(const std::string& name, float fallback = 0.0f) const;
  // A null handle clears the texture.
  void setTexture(const std::string& name, TextureHandle texture);
  TextureHandle texture(const std::string& name) const;
  void enableKeyword(const std::string& keyword);
  void disableKeyword(const std::string& keyword);
  bool isKeywordEnabled(const std::string& keyword) const;
};

// ---- scene objects ----------------------------------------------------------------------------

struct DrawItemDesc {
  MeshHandle mesh;
  MaterialHandle material;
  glm::mat4 world{1.0f};
  int layer = 0;  // 0..31, tested against a camera's culling mask
  bool shown = true;
  bool castShadows = true;
};

enum class ClearMode { Color, Sky, DepthOnly, Nothing };

// Gradient sky drawn behind a camera that clears to the sky; a cube map, when set, replaces it.
struct SkyDesc {
  glm::vec3 topColor{0.32f, 0.52f, 0.85f};
  glm::vec3 horizonColor{0.78f, 0.86f, 0.95f};
  glm::vec3 groundColor{0.42f, 0.40f, 0.38f};
  glm::vec3 sunDiscColor{1.0f, 0.95f, 0.85f};
  float sunDiscSize = 0.9995f;              // cosine of the disc's angular radius; 1 hides the disc
  glm::vec3 moonToward{0.0f, -1.0f, 0.0f};  // unit direction from the viewer to the moon
  glm::vec3 moonColor{0.0f};                // black hides the moon
  float starBrightness = 0.0f;              // 0 no stars .. 1 a clear dark night
  float cloudCoverage = 0.0f;               // 0 clear .. 1 overcast
  glm::vec3 cloudColor{1.0f};
  float cloudOffset = 0.0f;  // drift of the cloud pattern, in sky units
  TextureHandle cubeMap;
};

struct PostEffectsDesc {
  bool colorGrading = false;
  float postExposure = 0.0f;  // stops: the picture is multiplied by 2^postExposure
  float contrast = 1.0f;
  float saturation = 1.0f;
  glm::vec3 colorFilter{1.0f};
  bool tonemapping = true;  // a shoulder that rolls highlights off (linear below); off: clamp
  bool bloom = false;
  float bloomThreshold = 1.0f;  // linear brightness above which pixels bleed
  float bloomIntensity = 0.6f;
  bool enabled() const { return colorGrading || bloom; }
};

struct CameraDesc {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in metres
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  std::uint32_t cullingMask = kAllLayers;
  ClearMode clear = ClearMode::Sky;
  glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // normalised x, y (from the bottom left), w, h
  TextureHandle target;                        // null: the screen
  bool renderEveryFrame = true;                // false: only when asked (Renderer::renderCamera)
  int depth = 0;                               // cameras render in increasing depth
  bool shadows = true;
  PostEffectsDesc post;  // screen cameras only
  // Called just before and after the camera renders (each cube face included), e.g. to switch fog
  // for one camera. They may change scene settings but must not create or destroy renderer objects.
  std::function<void()> beforeRender;
  std::function<void()> afterRender;
  // Lets a sky system adapt the sky to this camera before it is drawn.
  std::function<void(const CameraDesc&, SkyDesc&)> onSky;
};

enum class ShadowMode { Off, Hard, Soft };

// The directional sun. direction is where the light travels (from the sun towards the ground).
struct SunDesc {
  bool enabled = true;
  glm::vec3 direction{-0.4f, -0.8f, 0.45f};
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.2f;
  ShadowMode shadows = ShadowMode::Hard;
  float shadowStrength = 0.9f;  // 1: fully dark shadows, 0: none
};

// A spot projector, e.g. a headlight: lights a cone on whatever it reaches.
struct ProjectorDesc {
  bool enabled = true;
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  float angle = 45.0f;  // full cone angle, degrees
  float range = 30.0f;  // metres; the light fades to nothing there
  glm::vec3 color{1.0f, 0.95f, 0.8f};
  float intensity = 1.5f;
};

// Rain drawn as falling streaks in a box around each camera that sees its layer (cube maps
// excepted: streaks in a reflection read as noise), with splashes on a ground plane where the
// quality allows. Intensity 0 draws nothing.
struct RainDesc {
  float intensity = 0.0f;       // 0 dry .. 1 the heaviest shower
  int layer = 0;                // cameras that do not see this layer draw no rain
  float time = 0.0f;            // seconds; the drops fall with it, so it stands still in pause
  glm::vec3 fall{0, -9, 0};     // world velocity of the drops (wind and gravity), m/s
  glm::vec3 cameraVelocity{0};  // m/s: streaks slant towards a camera that drives into them
  float radius = 16.0f;         // half the box's width around the camera, metres
  float height = 12.0f;         // the box's height, centred a little above the camera
  int maxStreaks = 6000;        // streaks at intensity 1
  float clearance = 2.5f;       // no drops nearer to the camera (none inside a cab)
  float groundHeight = -1e6f;   // world height of the ground splashes land on
  bool splashes = true;         // the ground height is known and the effect wants them
};

struct SceneSettings {
  bool fog = false;
  glm::vec3 fogColor{0.7f, 0.75f, 0.8f};
  float fogStart = 50.0f;  // linear fog, metres from the camera
  float fogEnd = 400.0f;
  glm::vec3 ambientColor{0.40f, 0.45f, 0.53f};  // from above (the sky side of the hemisphere)
  glm::vec3 ambientGroundColor{0.22f, 0.20f, 0.18f};
  float ambientIntensity = 1.0f;
  TextureHandle reflectionCubeMap;
  float reflectionIntensity = 1.0f;
  SkyDesc sky;
  RainDesc rain;
};

// Picture quality. Levels 0..6 of qualityLevelSettings are the presets; any field may be tuned.
struct QualitySettings {
  int level = 4;                // the row of qualityLevelSettings this was made from
  int shadowResolution = 2048;  // 0: no shadow map at all
  float shadowDistance = 120.0f;
  int shadowFilterRadius = 1;  // PCF taps (2r+1)^2
  int antiAliasing = 4;        // MSAA samples of the screen picture: 0, 2, 4 or 8
  bool postEffects = true;     // colour grading and bloom allowed
  int maxProjectors = 4;
  bool rainSplashes = true;  // splashes of rain on the ground (a second draw and overdraw)
};
QualitySettings qualityLevelSettings(int level);  // clamped to 0..6
constexpr int kQualityLevels = 7;

// Draw calls the rain of a view costs: the streaks, and the splashes when the quality allows
// them; 0 when it is dry.
int rainDrawCalls(const RainDesc& rain, const QualitySettings& quality);
// Streaks drawn at the rain's intensity.
int rainStreakCount(const RainDesc& rain);

// ---- statistics -------------------------------------------------------------------------------

// What one frame cost. On-demand renders between two frames count towards the second.
// What one camera render drew (a cube map face is a view of its own).
struct ViewStats {
  glm::ivec2 size{0};  // of its target: the screen, a render texture or a cube map face
  bool toScreen = true;
  int cubeFace = -1;  // 0..5 for a cube map face
  int drawCalls = 0;  // shadow pass included
  int shadowDrawCalls = 0;
  std::int64_t triangles = 0;
};

struct FrameStats {
  int drawCalls = 0;        // mesh draws of every pass, shadow pass included
  int shadowDrawCalls = 0;  // the part of drawCalls spent on shadow maps
  std::int64_t triangles = 0;
  int culledByFrustum = 0;  // shown items of the camera's layers outside its view
  int culledByLayer = 0;    // shown items on layers the camera does not see
  int viewsRendered = 0;    // camera renders; a cube map counts six
  int uiDrawCalls = 0;
  std::vector<ViewStats> views;  // each camera render of the frame, in rendering order
};

// ---- 2D pass ----------------------------------------------------------------------------------

// Screen-space vertex: position in drawable pixels from the top left, colour RGBA8 (sRGB).
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::u8vec4 color;
};

struct UiDrawCommand {
  TextureHandle texture;             // null: plain white, for solid quads
  glm::ivec4 scissor{0, 0, -1, -1};  // x, y from the top left, w, h in pixels; w < 0: none
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  void clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Appends an axis-aligned quad, merged into the last command when texture and scissor match.
  void addQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color,
               TextureHandle texture = {}, glm::ivec4 scissor = {0, 0, -1, -1});
};

}  // namespace lh
