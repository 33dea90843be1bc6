/*
 * Flattens the canvas trees into one list of entries in drawing order, then reads that list
 * forwards to build the draw list and backwards to find what a touch hits. Clip, alpha and touch
 * blocking are inherited on the way down and stored in each entry, so neither reader climbs the
 * tree again. Two flags tell how far the list can be trusted: stale_ asks for a new layout before
 * the next use, and pictureLayout_ says the entries still match the last picture.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiAtlas.h"

namespace lh {

namespace {
UiSystem* currentSystem = nullptr;

// The search starts at the parent so that the canvas does not find itself. A nested canvas is
// reached through its parent's children instead, as an ordinary rect.
bool nestedCanvas(const Canvas& canvas) {
  const GameObject* parent = canvas.gameObject().parent();
  return parent && parent->getComponentInParent<Canvas>() != nullptr;
}
}  // namespace

// events_ is constructed before entries_ and the other members declared after it, so the
// EventSystem constructor may keep this reference but must not call back through it.
UiSystem::UiSystem(Renderer* renderer) : renderer_(renderer), events_(*this) {
  if (currentSystem) log::warning("UiSystem: a second UI system replaces the first");
  currentSystem = this;
  Engine& engine = Engine::instance();
  engine.addSystem(*this);
  // Removing and adding again puts the render system last in the run order. Without a current one
  // there is nothing to move.
  if (RenderSystem* render = RenderSystem::current()) {
    engine.removeSystem(*render);
    engine.addSystem(*render);
  }
}

UiSystem::~UiSystem() {
  Engine::instance().removeSystem(*this);
  if (renderer_ && atlasTexture_) renderer_->destroyTexture(atlasTexture_);
  // A system that was already replaced must not clear its successor's registration.
  if (currentSystem == this) currentSystem = nullptr;
}

UiSystem* UiSystem::current() { return currentSystem; }

void UiSystem::beginFrame() {
  // At least one pixel each way, so a window of zero size does not lead to a zero scale or size.
  const glm::vec2 screen{static_cast<float>(std::max(Screen::width(), 1)),
                         static_cast<float>(std::max(Screen::height(), 1))};
  // endFrame has marked the list stale, but at an unchanged screen size it is still what the
  // player saw. Clearing the flag keeps raycast from laying out again during process.
  if (pictureLayout_ && screen == screen_) {
    stale_ = false;
  } else {
    layout();
  }
  events_.process();
}

void UiSystem::render() {
  layout();
  batch();
  // Must follow layout, which resets this flag.
  pictureLayout_ = true;
  if (renderer_) renderer_->submitUi(drawList_);
}

// Resetting pictureLayout_ matters as much as stale_: with it still set, beginFrame would clear
// stale_ and test touches against the empty list.
void UiSystem::sceneUnloading(Scene&) {
  events_.cancelAll();
  entries_.clear();
  stale_ = true;
  pictureLayout_ = false;
  TextInput::requestKeyboard(false);
}

void UiSystem::layout() {
  screen_ = {static_cast<float>(std::max(Screen::width(), 1)),
             static_cast<float>(std::max(Screen::height(), 1))};
  entries_.clear();
  stale_ = false;
  pictureLayout_ = false;
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : Canvas::shown()) {
    if (canvas->isActiveAndEnabled() && !nestedCanvas(*canvas)) canvases.push_back(canvas);
  }
  // Ascending order puts the highest canvas last, where it is drawn on top and hit first. Equal
  // orders keep their sequence from Canvas::shown().
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (Canvas* canvas : canvases) layoutCanvas(*canvas, screen_);
}

void UiSystem::layoutCanvas(Canvas& canvas, glm::vec2 screen) {
  // Screen pixels per canvas unit. A 1920 by 1080 screen at scale 1.5 gives a canvas of 1280 by
  // 720 units.
  const float scale = canvas.scaleFor(screen);
  const glm::vec2 size = screen / scale;
  // Canvas units around the screen's centre; a pivot of (0.5, 0.5) like any rect.
  glm::mat4 toScreen = glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f));
  // Applied to a point before the translation: the corner (-640, -360) of that canvas scales to
  // (-960, -540) and then moves by (960, 540) to pixel (0, 0).
  toScreen = glm::scale(toScreen, glm::vec3(scale, scale, 1.0f));
  GameObject& root = canvas.gameObject();
  RectTransform* rect = root.getComponent<RectTransform>();
  if (!rect) rect = &root.addComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = glm::vec2(0.5f);
  rect->anchoredPosition = glm::vec2(0.0f);
  rect->sizeDelta = size;
  rect->setRoot({-size * 0.5f, size}, toScreen);
  Branch branch;
  if (const CanvasGroup* group = root.getComponent<CanvasGroup>(); group && group->enabled()) {
    branch.alpha = group->alpha;
    branch.blocksRaycasts = group->blocksRaycasts;
  }
  // Starts with the children, so a Graphic or Mask on the canvas object itself makes no entry.
  layoutChildren(root, *rect, branch);
}

// The parent's rect must be resolved before this call, since each child is placed from it. branch
// is passed by value, so what one child changes does not reach its siblings.
void UiSystem::layoutChildren(const GameObject& parent, const RectTransform& parentRect,
                              Branch branch) {
  for (const auto& child : parent.children()) {
    // activeSelf is enough: inactive ancestors have already ended the descent.
    if (!child->activeSelf()) continue;
    RectTransform* rect = child->getComponent<RectTransform>();
    if (!rect) continue;  // not a UI object: nothing of it is laid out or drawn
    rect->layout(parentRect.rect(), parentRect.localToScreen());
    visit(*child, *rect, branch);
  }
}

void UiSystem::visit(GameObject& object, RectTransform& rect, Branch branch) {
  if (const CanvasGroup* group = object.getComponent<CanvasGroup>(); group && group->enabled()) {
    // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
    branch.alpha *= group->alpha;
    branch.blocksRaycasts = branch.blocksRaycasts && group->blocksRaycasts;
  }
  const Mask* mask = object.getComponent<Mask>();
  const bool masking = mask && mask->enabled();
  if (Graphic* graphic = object.getComponent<Graphic>(); graphic && graphic->enabled()) {
    // Made before this object's own mask narrows the clip, so a mask's graphic is cut only by the
    // masks above it. Being added before the children puts it beneath them.
    Entry entry{Ref<Graphic>(graphic), Ref<RectTransform>(&rect), branch.clip, branch.alpha, true,
                branch.blocksRaycasts};
    entry.draws = !(masking && !mask->showMaskGraphic);
    entries_.push_back(entry);
  }
  if (masking) {
    // The clip is the upright box around the four corners, so a rotated mask clips to its bounds
    // and not to its outline.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 corner : rect.screenCorners()) {
      lo = glm::min(lo, corner);
      hi = glm::max(hi, corner);
    }
    if (branch.clip.active) {
      lo = glm::max(lo, branch.clip.min);
      // The outer max keeps the box from inverting when the two do not overlap: 150 to 200 inside
      // 0 to 100 becomes 150 to 150, which has no width.
      hi = glm::max(glm::min(hi, branch.clip.max), lo);
    }
    branch.clip = {true, lo, hi};
  }
  layoutChildren(object, rect, branch);
}

// Neither alpha nor draws is consulted, so an invisible graphic can still catch a touch.
Graphic* UiSystem::raycast(glm::vec2 screen) {
  if (stale_) layout();
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    const Entry& entry = *it;
    Graphic* graphic = entry.graphic.get();
    const RectTransform* rect = entry.rect.get();
    if (!graphic || !rect) continue;  // destroyed since the layout
    if (!entry.blocksRaycasts || !graphic->raycastTarget) continue;
    if (!graphic->isActiveAndEnabled()) continue;  // hidden by a handler
    if (entry.clip.active && (screen.x < entry.clip.min.x || screen.y < entry.clip.min.y ||
                              screen.x > entry.clip.max.x || screen.y > entry.clip.max.y))
      continue;
    if (rect->containsScreenPoint(screen)) return graphic;
  }
  return nullptr;
}

std::size_t UiSystem::drawnGraphicCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        // Includes the graphic's own colour alpha, which batch leaves to the mesh, so this count
        // can be lower than the number of graphics batched.
        return e.draws && e.graphic && e.alpha * e.graphic->tint().a * e.graphic->color.a > 0.0f;
      }));
}

void UiSystem::ensureAtlas() {
  // Asks the renderer and not just the handle, so a texture it no longer knows is uploaded again.
  if (!renderer_ || renderer_->texture(atlasTexture_)) return;
  const UiAtlas& atlas = UiAtlas::instance();
  TextureDesc desc;
  desc.width = atlas.width();
  desc.height = atlas.height();
  desc.mipmaps = true;
  desc.filtered = true;
  desc.repeat = false;
  // The pixels are a temporary that dies at the end of this statement, so createTexture has to be
  // done with them when it returns.
  atlasTexture_ = renderer_->createTexture(desc, atlas.rgba().data());
}

// The entries' references are used unchecked here, so every drawn graphic must still be alive;
// render ensures this by calling layout just before.
const UiDrawList& UiSystem::batch() {
  if (stale_) layout();
  ensureAtlas();
  drawList_.clear();
  for (const Entry& entry : entries_) {
    if (!entry.draws) continue;
    const float alpha = entry.alpha * entry.graphic->tint().a;
    if (alpha <= 0.0f) continue;  // invisible hit areas and hidden checkmarks cost nothing
    scratch_.clear();
    entry.graphic->populate(scratch_, entry.rect->rect());
    if (!scratch_.indices.empty()) append(entry, scratch_);
  }
  return drawList_;
}

glm::ivec4 UiSystem::scissorOf(const Clip& clip) const {
  // Negative sizes mark "no clip", distinct from a clip of zero size.
  if (!clip.active) return {0, 0, -1, -1};
  const int x0 = static_cast<int>(std::floor(clip.min.x)),
            x1 = static_cast<int>(std::ceil(clip.max.x));
  // Flips to rows from the top and rounds outward so that partly covered pixels stay. On a screen
  // 720 high, y from 100 to 300 becomes top 420, bottom 620.
  const int top = static_cast<int>(std::floor(screen_.y - clip.max.y));
  const int bottom = static_cast<int>(std::ceil(screen_.y - clip.min.y));
  return {x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

void UiSystem::append(const Entry& entry, const UiMesh& mesh) {
  const TextureHandle texture = mesh.texture ? mesh.texture : atlasTexture_;
  const glm::ivec4 scissor = scissorOf(entry.clip);
  // Only the last command may grow, because joining an earlier one would change the drawing order.
  // Atlas, atlas, own texture, atlas makes three commands under one scissor.
  if (drawList_.commands.empty() || drawList_.commands.back().texture != texture ||
      drawList_.commands.back().scissor != scissor) {
    UiDrawCommand command;
    command.texture = texture;
    command.scissor = scissor;
    command.firstIndex = static_cast<std::uint32_t>(drawList_.indices.size());
    drawList_.commands.push_back(command);
  }
  const glm::mat4& toScreen = entry.rect->localToScreen();
  glm::vec4 tint = entry.graphic->tint();
  tint.a *= entry.alpha;
  // Taken before the vertices are added: with 40 already in the list, mesh index 2 becomes 42.
  const auto first = static_cast<std::uint32_t>(drawList_.vertices.size());
  for (const UiVertex& vertex : mesh.vertices) {
    const glm::vec4 screen = toScreen * glm::vec4(vertex.position, 0.0f, 1.0f);
    // The added half rounds to nearest, as the conversion to bytes truncates: 255 at a tint of 0.5
    // gives 128. The clamp below holds tints above 1 at 255.
    const glm::vec4 color = glm::vec4(vertex.color) * tint + 0.5f;
    drawList_.vertices.push_back(
        {{screen.x, screen_.y - screen.y},
         vertex.uv,
         glm::u8vec4(glm::clamp(color, glm::vec4(0.0f), glm::vec4(255.0f)))});
  }
  for (std::uint32_t index : mesh.indices) drawList_.indices.push_back(first + index);
  drawList_.commands.back().indexCount += static_cast<std::uint32_t>(mesh.indices.size());
}

}  // namespace lh
