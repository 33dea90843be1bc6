/*
 * Keeps meshes, textures, materials, draw items, cameras and projectors in slot pools named by
 * handles, and turns them into packets for a render device to draw. renderFrame orders the cameras
 * and sends them through renderView, which gathers visible draws, shadow casters and the nearest
 * projectors into one ViewPacket, submits it and counts it. renderCamera and renderToCubeMap use
 * the same path outside that loop and add to the same running statistics, which renderFrame
 * publishes and clears at its end. Draw commands point at parameters inside the material pool, so
 * no camera callback may run between collecting the draws and submitting the packet.
 */
#include "platform/render/Renderer.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace lh {

namespace {

// How far below its own foot a caster's shadow may fall: it may stand on a bridge or a slope.
constexpr float kShadowDrop = 8.0f;

// Where a caster's shadow can lie: its box swept along the light until the light has come down
// its height and a drop (longer under a low sun), no further than `reach`. A caster outside the
// view whose sweep misses the view darkens nothing in it.
Aabb shadowSweep(const Aabb& box, glm::vec3 direction, float reach) {
  // The floor keeps the division below finite for a level light and stops a rising one from
  // sweeping the box backwards.
  const float descent = std::max(-direction.y, 0.05f);  // the light's fall per metre it travels
  // A box 2 high under a light with direction.y = -0.5 gives (2 + 8) / 0.5 = 20 along the light. A
  // level light would give 10 / 0.05 = 200, which `reach` may then cut short.
  const float length = std::min((box.max.y - box.min.y + kShadowDrop) / descent, reach);
  const glm::vec3 end = direction * length;
  // The result encloses both the box and its shifted copy. Under a slanting light that is more
  // than the true sweep, so the test errs towards keeping a caster.
  return {glm::min(box.min, box.min + end), glm::max(box.max, box.max + end)};
}

}  // namespace

// A null argument becomes the null device, which lets the other methods call device_ without
// testing it.
Renderer::Renderer(std::unique_ptr<RenderDevice> device)
    : device_(device ? std::move(device) : makeNullDevice()) {}

Renderer::~Renderer() = default;

// ---- resources ---------------------------------------------------------------------------------

MeshHandle Renderer::createMesh(const MeshData& mesh) {
  // The slot index the pool hands out is also the device's name for the mesh, so the insert must
  // come before the upload.
  MeshHandle handle =
      meshes_.insert({boundsOf(mesh), static_cast<std::uint32_t>(mesh.triangleCount())});
  device_->uploadMesh(handle.index, mesh);
  return handle;
}

// Replaces geometry and bounds under the same handle, so draw items that name the mesh show the
// new shape without being touched.
bool Renderer::updateMesh(MeshHandle handle, const MeshData& data) {
  MeshRecord* record = meshes_.get(handle);
  if (!record) return false;
  *record = {boundsOf(data), static_cast<std::uint32_t>(data.triangleCount())};
  device_->uploadMesh(handle.index, data);
  return true;
}

// The device is told only an index, so it may release only after the pool confirms that this
// handle was live. Draw items still naming the mesh stay in their pool and are skipped when draws
// are collected.
void Renderer::destroyMesh(MeshHandle handle) {
  if (meshes_.erase(handle)) device_->releaseMesh(handle.index);
}

// The pointer leads into the mesh record itself, so a later updateMesh changes what it shows.
const Aabb* Renderer::meshBounds(MeshHandle handle) const {
  const MeshRecord* record = meshes_.get(handle);
  return record ? &record->bounds : nullptr;
}

TextureHandle Renderer::createTexture(const TextureDesc& requested, const std::uint8_t* rgba) {
  TextureDesc desc = requested;
  desc.width = std::max(desc.width, 1);
  // Cube faces are square, so a cube map's height is overwritten by its width: 256 x 128 is stored
  // as 256 x 256. The corrected description is what texture() reports and what later size
  // calculations use.
  desc.height = desc.kind == TextureKind::CubeMap ? desc.width : std::max(desc.height, 1);
  TextureHandle handle = textures_.insert(desc);
  device_->uploadTexture(handle.index, desc, rgba);
  return handle;
}

void Renderer::destroyTexture(TextureHandle handle) {
  if (textures_.erase(handle)) device_->releaseTexture(handle.index);
}

const TextureDesc* Renderer::texture(TextureHandle handle) const { return textures_.get(handle); }

// This resolve only finds out whether the shader is known; its result is dropped, because
// resolved() fills the parameters at first use.
MaterialHandle Renderer::createMaterial(const MaterialDesc& desc) {
  bool unknown = false;
  resolveMaterial(desc, &unknown);
  if (unknown) log::warning("Renderer: unknown shader \"" + desc.shader + "\", drawn as Standard");
  // frame_ counts up from zero, so ~0 serves as "never resolved" and forces the first use to
  // resolve.
  return materials_.insert({desc, {}, ~0ull});
}

// The copy starts unresolved instead of inheriting parameters. A stale source gives a null handle.
MaterialHandle Renderer::copyMaterial(MaterialHandle source) {
  const MaterialRecord* record = materials_.get(source);
  return record ? materials_.insert({record->desc, {}, ~0ull}) : MaterialHandle{};
}

MaterialDesc* Renderer::material(MaterialHandle handle) {
  MaterialRecord* record = materials_.get(handle);
  if (!record) return nullptr;
  // The mark is reset when this is called, not when the edit happens. An edit through a pointer
  // kept from before a render may go unseen until frame_ advances; fetch the pointer again to have
  // a second render in the same frame pick it up.
  record->resolvedFrame = ~0ull;  // the caller may edit it
  return &record->desc;
}

void Renderer::destroyMaterial(MaterialHandle handle) { materials_.erase(handle); }

// The mesh and material handles in the description are not checked here; they are looked up for
// each view, so an item may outlive either.
DrawItemHandle Renderer::createDrawItem(const DrawItemDesc& desc) { return items_.insert(desc); }
DrawItemDesc* Renderer::drawItem(DrawItemHandle handle) { return items_.get(handle); }
void Renderer::destroyDrawItem(DrawItemHandle handle) { items_.erase(handle); }

CameraHandle Renderer::createCamera(const CameraDesc& desc) {
  return cameras_.insert({desc, false});
}
CameraDesc* Renderer::camera(CameraHandle handle) {
  CameraRecord* record = cameras_.get(handle);
  return record ? &record->desc : nullptr;
}
void Renderer::destroyCamera(CameraHandle handle) { cameras_.erase(handle); }

ProjectorHandle Renderer::createProjector(const ProjectorDesc& desc) {
  return projectors_.insert(desc);
}
ProjectorDesc* Renderer::projector(ProjectorHandle handle) { return projectors_.get(handle); }
void Renderer::destroyProjector(ProjectorHandle handle) { projectors_.erase(handle); }

// Takes effect at the next renderFrame, which works out renderSize_. Cameras that target textures
// keep their texture's size.
void Renderer::setRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

// The list is kept after it is drawn, so a frame without a new submit draws it again.
void Renderer::submitUi(const UiDrawList& list) { ui_ = list; }

// ---- frames ------------------------------------------------------------------------------------

void Renderer::renderFrame(glm::ivec2 drawableSize) {
  drawableSize = glm::max(drawableSize, glm::ivec2(1));
  // A 1280 x 720 window at scale 0.75 gives a 960 x 540 picture. Both sizes are held to at least
  // one pixel, so a window of zero size still yields valid dimensions.
  renderSize_ =
      glm::max(glm::ivec2(glm::round(glm::vec2(drawableSize) * renderScale_)), glm::ivec2(1));
  device_->beginFrame({drawableSize, renderSize_, quality_});

  // Texture cameras go first so screen cameras can show what they drew this frame.
  struct Entry {
    bool toScreen;
    int depth;
    CameraHandle handle;
  };
  // Handles are collected rather than record pointers, because camera callbacks run during the
  // drawing loop and may create or destroy cameras.
  std::vector<Entry> order;
  cameras_.forEach([&](CameraHandle handle, CameraRecord& record) {
    bool toScreen = record.desc.target.isNull();
    if (record.desc.renderEveryFrame || (toScreen && record.screenRenderAsked)) {
      order.push_back({toScreen, record.desc.depth, handle});
    }
    // Cleared before any view is drawn, so a request made by a callback during this frame survives
    // for the next one.
    record.screenRenderAsked = false;
  });
  // Texture cameras of depth 5 and 1 and a screen camera of depth 0 run as texture 1, texture 5,
  // screen 0. Equal depths keep the pool's order.
  std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    return a.toScreen != b.toScreen ? !a.toScreen : a.depth < b.depth;
  });

  framePost_ = {};
  for (const Entry& entry : order) {
    CameraRecord* record = cameras_.get(entry.handle);
    ViewTarget target;
    // An earlier camera's callback may have destroyed this one or changed its target, so both are
    // looked up afresh.
    if (!record || !targetOf(record->desc, target)) continue;
    // The last screen camera with post effects enabled decides them for the whole frame. They are
    // read before its beforeRender runs, so changes made there come a frame late.
    if (target.toScreen && record->desc.post.enabled()) framePost_ = record->desc.post;
    renderView(entry.handle, target, nullptr);
  }
  if (!quality_.postEffects) framePost_ = {};

  // Done after the views, so that a texture destroyed by a camera callback is also replaced by a
  // null handle before the device sees the list.
  for (UiDrawCommand& command : ui_.commands) {
    command.texture = liveTexture(command.texture, TextureKind::Image);
  }
  device_->endFrame(framePost_, ui_);
  stats_.uiDrawCalls = static_cast<int>(ui_.commands.size());
  // stats_ has been collecting since the previous frame ended, so views rendered between frames
  // count towards this one. Advancing frame_ afterwards makes every material resolve again at its
  // next use.
  lastStats_ = stats_;
  stats_ = {};
  ++frame_;
}

bool Renderer::renderCamera(CameraHandle handle) {
  CameraRecord* record = cameras_.get(handle);
  if (!record) return false;
  if (record->desc.target.isNull()) {
    record->screenRenderAsked = true;
    return true;
  }
  ViewTarget target;
  if (!targetOf(record->desc, target)) return false;
  renderView(handle, target, nullptr);
  return true;
}

// A mask of 0x05 renders faces 0 and 2 and returns 2; bits above the sixth are ignored. The
// camera's rotation plays no part, since the faces look along the world axes.
int Renderer::renderToCubeMap(CameraHandle handle, TextureHandle cubeMap, int faceMask) {
  const TextureDesc* cube = textures_.get(cubeMap);
  if (!cameras_.get(handle) || !cube || cube->kind != TextureKind::CubeMap) {
    log::warning("Renderer: renderToCubeMap needs a live camera and a cube map texture");
    return 0;
  }
  // Face bases of GL's cube map layout, which is left-handed like our world: upright pictures
  // looking along each axis.
  static const glm::vec3 kForward[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                        {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  // Faces 2 and 3 look straight along y, so their up vector must lie on another axis or lookAt
  // would have no sideways direction to derive.
  static const glm::vec3 kUp[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1},
                                   {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
  int rendered = 0;
  for (int face = 0; face < 6; ++face) {
    if (!(faceMask & (1 << face))) continue;
    // Fetched again for each face, so a callback that moves the camera also moves the faces still
    // to come.
    const CameraRecord* record = cameras_.get(handle);
    if (!record) break;  // a render callback destroyed it
    glm::vec3 eye = record->desc.position;
    glm::mat4 view = glm::lookAtLH(eye, eye + kForward[face], kUp[face]);
    ViewTarget target{false, cubeMap, face, {cube->width, cube->width}};
    renderView(handle, target, &view);
    ++rendered;
  }
  return rendered;
}

bool Renderer::readFrame(Image& out) { return device_->readFrame(out); }

bool Renderer::readTexture(TextureHandle handle, Image& out, int face) {
  const TextureDesc* desc = textures_.get(handle);
  // Plain images cannot be read back. A render target has face 0 only, a cube map 0 to 5.
  if (!desc || desc->kind == TextureKind::Image) return false;
  if (face < 0 || face >= (desc->kind == TextureKind::CubeMap ? 6 : 1)) return false;
  return device_->readTexture(handle.index, face, out);
}

// Inverts the camera's placement, which has no scale. An unrotated camera at z = -5 sees the world
// origin at view z = +5, since positive z lies ahead.
glm::mat4 Renderer::viewMatrix(const CameraDesc& camera) {
  glm::mat4 world =
      glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
  return glm::inverse(world);
}

glm::mat4 Renderer::projectionMatrix(const CameraDesc& camera, float aspect) {
  // The limits keep the matrix invertible, as viewless planes or equal ones would not; buildShadow
  // inverts it to find the view's corners.
  float nearClip = std::max(camera.nearClip, 1e-4f);
  float farClip = std::max(camera.farClip, nearClip * 1.001f);
  if (camera.orthographic) {
    // orthographicSize is half the picture's height: size 5 at aspect 2 shows 20 across and 10 up.
    float h = camera.orthographicSize;
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

// ---- one view ----------------------------------------------------------------------------------

bool Renderer::targetOf(const CameraDesc& camera, ViewTarget& target) {
  if (camera.target.isNull()) {
    // renderSize_ was set at the top of renderFrame. A face of -1 marks an ordinary view, which
    // buildPacket tests before letting rain through.
    target = {true, {}, -1, renderSize_};
    return true;
  }
  const TextureDesc* desc = textures_.get(camera.target);
  // Cube maps are refused here too; they are drawn through renderToCubeMap, which builds its own
  // target.
  if (!desc || desc->kind != TextureKind::RenderTarget) {
    log::warning("Renderer: a camera's target is not a live render texture; not rendered");
    return false;
  }
  target = {false, camera.target, -1, {desc->width, desc->height}};
  return true;
}

void Renderer::renderView(CameraHandle handle, const ViewTarget& target,
                          const glm::mat4* faceView) {
  if (CameraRecord* record = cameras_.get(handle); record && record->desc.beforeRender) {
    std::function<void()> before = record->desc.beforeRender;  // it may replace itself
    before();
  }
  // The callback may have destroyed the camera or changed its description, so the record is looked
  // up again and the view uses its state after the callback.
  CameraRecord* record = cameras_.get(handle);
  if (!record) return;
  CameraDesc camera = record->desc;  // callbacks must not see a moving slot
  if (faceView) {
    // Six square pictures of exactly 90 degrees meet at their edges and cover every direction, so
    // the camera's own lens and viewport cannot apply.
    camera.fieldOfView = 90.0f;
    camera.orthographic = false;
    camera.viewport = {0.0f, 0.0f, 1.0f, 1.0f};
    // Reflection faces are small and blurred by the paint's gloss: a shadow pass for each of
    // the six would nearly double their draw calls for nothing anyone sees.
    camera.shadows = false;
  }
  // Aspect follows the viewport, not the whole target: the left half of 1280 x 720 is 640 x 720,
  // about 0.89.
  glm::vec2 pictureSize = glm::vec2(target.size) * glm::vec2(camera.viewport.z, camera.viewport.w);
  float aspect = std::max(pictureSize.x, 1.0f) / std::max(pictureSize.y, 1.0f);
  glm::mat4 view = faceView ? *faceView : viewMatrix(camera);
  glm::mat4 projection = projectionMatrix(camera, aspect);

  // buildPacket comes first because it runs the onSky callback, which could change the pools; the
  // later steps store pointers into them.
  ViewPacket packet = buildPacket(camera, target, view, projection);
  collectDraws(camera, projection * view, view, packet);
  buildShadow(camera, view, aspect, packet);
  collectProjectors(camera, packet);
  device_->renderView(packet);
  // Totals are noted before counting so that this view's share can be had by subtraction. Shadow
  // draws are part of drawCalls: 40 opaque, 5 transparent and 12 casters make 57 before rain, 12
  // of them shadow draws.
  const int drawsBefore = stats_.drawCalls, shadowDrawsBefore = stats_.shadowDrawCalls;
  const std::int64_t trianglesBefore = stats_.triangles;
  countDraws(packet.opaque, false);
  countDraws(packet.transparent, false);
  countDraws(packet.shadow.casters, true);
  stats_.drawCalls += rainDrawCalls(packet.scene.rain, quality_);
  ++stats_.viewsRendered;
  stats_.views.push_back(
      {target.size, target.toScreen, target.cubeFace, stats_.drawCalls - drawsBefore,
       stats_.shadowDrawCalls - shadowDrawsBefore, stats_.triangles - trianglesBefore});

  if (camera.afterRender) camera.afterRender();
}

ViewPacket Renderer::buildPacket(const CameraDesc& camera, const ViewTarget& target,
                                 const glm::mat4& view, const glm::mat4& projection) {
  ViewPacket packet;
  packet.view = view;
  packet.projection = projection;
  packet.cameraPosition = camera.position;
  packet.toScreen = target.toScreen;
  packet.targetSlot = target.texture.index;
  packet.cubeFace = target.cubeFace;
  glm::vec2 size(target.size);
  // Viewport fractions become pixels: (0.5, 0, 0.5, 1) on 1280 x 720 gives (640, 0, 640, 720).
  glm::ivec4 viewport(glm::round(glm::vec4(camera.viewport) * glm::vec4(size, size)));
  packet.viewport = {viewport.x, viewport.y, std::max(viewport.z, 1), std::max(viewport.w, 1)};
  packet.clear = camera.clear;
  packet.clearColor = camera.clearColor;
  // A copy, so switching rain off or dropping a dead cube map for this view leaves the shared
  // settings alone.
  packet.scene = settings_;
  const RainDesc& rain = settings_.rain;
  // Cube faces get no rain. The layer's range is tested before the shift, because shifting a
  // 32-bit value by a negative count or by 32 or more is undefined.
  if (target.cubeFace >= 0 || rain.layer < 0 || rain.layer > 31 ||
      !(camera.cullingMask & (1u << rain.layer)))
    packet.scene.rain.intensity = 0.0f;
  packet.scene.reflectionCubeMap = liveTexture(settings_.reflectionCubeMap, TextureKind::CubeMap);
  packet.sky = settings_.sky;
  // The callback edits this view's sky only, and the cube map is checked afterwards so that one it
  // sets is checked too.
  if (camera.onSky) camera.onSky(camera, packet.sky);
  packet.sky.cubeMap = liveTexture(packet.sky.cubeMap, TextureKind::CubeMap);
  packet.sun = sun_;
  return packet;
}

void Renderer::collectDraws(const CameraDesc& camera, const glm::mat4& viewProjection,
                            const glm::mat4& view, ViewPacket& packet) {
  Frustum frustum(viewProjection);
  // The third row of the view matrix, with its translation, gives distance along the camera's
  // axis. For a camera at z = -5 facing +z, an item centred at z = 2 has depth 2 + 5 = 7.
  glm::vec3 viewForward = glm::vec3(glm::row(view, 2));
  float viewOffset = view[3][2];
  items_.forEach([&](DrawItemHandle, DrawItemDesc& item) {
    if (!item.shown) return;
    const MeshRecord* mesh = meshes_.get(item.mesh);
    if (!mesh || mesh->triangles == 0) return;
    if (item.layer < 0 || item.layer > 31 || !(camera.cullingMask & (1u << item.layer))) {
      ++stats_.culledByLayer;
      return;
    }
    Aabb bounds = mesh->bounds.transformed(item.world);
    if (!frustum.intersects(bounds)) {
      ++stats_.culledByFrustum;
      return;
    }
    // Resolved only after culling, so materials that appear solely on unseen items cost nothing
    // here.
    const MaterialParams* params = resolved(item.material);
    if (!params) return;  // no material: nothing to draw with
    float depth = glm::dot(viewForward, bounds.center()) + viewOffset;
    DrawCommand command{item.mesh.index, params, item.world, depth, mesh->triangles};
    (params->transparent ? packet.transparent : packet.opaque).push_back(command);
  });
  // Grouping by program, variant and material keeps draws with the same state together. The
  // material's address serves just to group equal ones; its order means nothing.
  std::sort(packet.opaque.begin(), packet.opaque.end(),
            [](const DrawCommand& a, const DrawCommand& b) {
              if (a.material->program != b.material->program)
                return a.material->program < b.material->program;
              if (a.material->variant != b.material->variant)
                return a.material->variant < b.material->variant;
              if (a.material != b.material) return a.material < b.material;
              return a.viewDepth < b.viewDepth;  // front to back saves shading hidden pixels
            });
  // Blending needs what lies behind to be drawn first, so the farthest goes first. Depth is taken
  // at the centre of the bounds, and ties keep the pool's order.
  std::stable_sort(
      packet.transparent.begin(), packet.transparent.end(),
      [](const DrawCommand& a, const DrawCommand& b) { return a.viewDepth > b.viewDepth; });
}

void Renderer::buildShadow(const CameraDesc& camera, const glm::mat4& view, float aspect,
                           ViewPacket& packet) {
  bool wanted = sun_.enabled && sun_.shadows != ShadowMode::Off && camera.shadows &&
                quality_.shadowResolution > 0 && quality_.shadowDistance > 0.0f;
  if (!wanted) return;
  // The shadow map covers a sphere around the nearer part of the view, so it neither swims
  // when the camera turns nor spends texels beyond the shadow distance.
  CameraDesc slice = camera;
  // With a far plane at 1000 and a shadow distance of 60, only the first 60 are covered, which
  // leaves more texels for each unit.
  slice.farClip = std::min(camera.farClip, quality_.shadowDistance);
  glm::mat4 inverse = glm::inverse(projectionMatrix(slice, aspect) * view);
  glm::vec3 corners[8];
  glm::vec3 center(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the sides in x, y and z: i = 5 gives (1, -1, 1). Depth runs from
    // -1 to 1 to match the projections built above, and dividing by w undoes the perspective.
    glm::vec4 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
    glm::vec4 world = inverse * ndc;
    corners[i] = glm::vec3(world) / world.w;
    center += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const glm::vec3& corner : corners) radius = std::max(radius, glm::length(corner - center));
  // Rounding up hides most tiny float differences between frames, which would otherwise change the
  // texel size and make edges shimmer.
  radius = std::ceil(radius);

  glm::vec3 direction = glm::normalize(sun_.direction);
  // A light that is nearly vertical would be parallel to the usual up vector and leave lookAt
  // without a sideways direction.
  glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  float casterReach = radius + 100.0f;  // casters behind the sphere still throw shadows into it
  glm::mat4 lightView = glm::lookAtLH(center - direction * casterReach, center, up);
  // With radius 24 the light's eye sits 124 back from the centre and the depth range is 148, which
  // ends at the sphere's far side.
  glm::mat4 lightProjection =
      glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, casterReach + radius);
  glm::mat4 lightMatrix = lightProjection * lightView;
  // Snap to whole texels so edges do not crawl as the camera moves.
  float halfResolution = quality_.shadowResolution * 0.5f;
  // Clip space is 2 wide, so half the resolution converts it to texels. If the world origin falls
  // at texel 300.3, the projection shifts by -0.3 texel, and a fixed world point keeps its place
  // within a texel.
  glm::vec4 origin = lightMatrix * glm::vec4(0, 0, 0, 1) * halfResolution;
  glm::vec2 offset = (glm::round(glm::vec2(origin)) - glm::vec2(origin)) / halfResolution;
  lightProjection[3][0] += offset.x;
  lightProjection[3][1] += offset.y;
  lightMatrix = lightProjection * lightView;

  ShadowPacket& shadow = packet.shadow;
  shadow.enabled = true;
  shadow.viewProjection = lightMatrix;
  shadow.resolution = quality_.shadowResolution;
  shadow.filterRadius = quality_.shadowFilterRadius + (sun_.shadows == ShadowMode::Soft ? 1 : 0);
  shadow.strength = std::clamp(sun_.shadowStrength, 0.0f, 1.0f);
  Frustum lightFrustum(lightMatrix);
  Frustum shadowedView(projectionMatrix(slice, aspect) * view);
  // The camera's frustum alone is not the test here, since an item outside the picture can still
  // throw a shadow into it. Items must share a layer with the camera, and transparent ones cast
  // nothing.
  items_.forEach([&](DrawItemHandle, DrawItemDesc& item) {
    if (!item.shown || !item.castShadows) return;
    if (item.layer < 0 || item.layer > 31 || !(camera.cullingMask & (1u << item.layer))) return;
    const MeshRecord* mesh = meshes_.get(item.mesh);
    if (!mesh || mesh->triangles == 0) return;
    const MaterialParams* params = resolved(item.material);
    if (!params || params->transparent) return;
    const Aabb bounds = mesh->bounds.transformed(item.world);
    if (!lightFrustum.intersects(bounds)) return;
    if (!shadowedView.intersects(shadowSweep(bounds, direction, casterReach))) return;
    shadow.casters.push_back({item.mesh.index, params, item.world, 0.0f, mesh->triangles});
  });
}

void Renderer::collectProjectors(const CameraDesc& camera, ViewPacket& packet) {
  struct Candidate {
    float distance;
    const ProjectorDesc* desc;
  };
  std::vector<Candidate> candidates;
  projectors_.forEach([&](ProjectorHandle, ProjectorDesc& projector) {
    if (!projector.enabled || projector.range <= 0.0f || projector.intensity <= 0.0f) return;
    // Measured to the edge of the projector's reach: 30 away with range 10 counts as 20. It is
    // negative when the camera is within range, so those projectors come first.
    float distance = glm::length(projector.position - camera.position) - projector.range;
    candidates.push_back({distance, &projector});
  });
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  // A negative limit counts as zero, which avoids a huge value when converted to an unsigned size.
  std::size_t count = std::min<std::size_t>(candidates.size(), std::max(quality_.maxProjectors, 0));
  for (std::size_t i = 0; i < count; ++i) {
    const ProjectorDesc& p = *candidates[i].desc;
    // angle spans the whole cone: 60 gives a half angle of 30, so the packet holds cosines of
    // about 0.866 for 30 degrees and 0.924 for 22.5. A zero direction falls back to +z, as
    // normalizing it would give NaN.
    float halfAngle = glm::radians(std::clamp(p.angle, 1.0f, 179.0f) * 0.5f);
    glm::vec3 direction =
        glm::length(p.direction) > 0.0f ? glm::normalize(p.direction) : glm::vec3(0, 0, 1);
    packet.projectors.push_back({p.position, direction, linearFromSrgb(p.color) * p.intensity,
                                 std::cos(halfAngle), std::cos(halfAngle * 0.75f), p.range});
  }
}

const MaterialParams* Renderer::resolved(MaterialHandle handle) {
  MaterialRecord* record = materials_.get(handle);
  if (!record) return nullptr;
  // Views and the shadow pass within one frame share this result, so a material is resolved again
  // only when frame_ moves on or material() resets the mark.
  if (record->resolvedFrame != frame_) {
    record->params = resolveMaterial(record->desc);
    MaterialParams& params = record->params;
    params.mainTex = liveTexture(params.mainTex, TextureKind::Image);
    params.detailTex = liveTexture(params.detailTex, TextureKind::Image);
    params.occlusionTex = liveTexture(params.occlusionTex, TextureKind::Image);
    // The variant must not claim a detail texture once its handle has turned out to be dead or of
    // the wrong kind.
    if (!params.detailTex) params.variant &= ~kVariantDetailAlbedo;
    record->resolvedFrame = frame_;
  }
  return &record->params;
}

// Gives back the handle if it is live and can be sampled as `kind`, otherwise a null one. A render
// target passes for Image; a cube map passes only for CubeMap.
TextureHandle Renderer::liveTexture(TextureHandle handle, TextureKind kind) const {
  const TextureDesc* desc = textures_.get(handle);
  if (!desc) return {};
  bool flat = desc->kind != TextureKind::CubeMap;  // render targets sample like images
  bool wantFlat = kind != TextureKind::CubeMap;
  return flat == wantFlat ? handle : TextureHandle{};
}

// A shadow draw raises both counters, and its triangles join the same total as those of visible
// draws.
void Renderer::countDraws(const std::vector<DrawCommand>& draws, bool shadow) {
  for (const DrawCommand& draw : draws) {
    ++stats_.drawCalls;
    stats_.triangles += draw.triangles;
    if (shadow) ++stats_.shadowDrawCalls;
  }
}

}  // namespace lh
