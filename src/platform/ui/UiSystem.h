#pragma once
// Lays out every shown canvas, routes touches to widgets and batches the canvases into one 2D
// draw list for the renderer. The same work runs headless (no renderer, or the null device):
// layout, hit testing and events never depend on GL.
//
// Per frame: beginFrame delivers the frame's touches against the layout the last picture was
// drawn from, which is what the player touched (so the Input system must be added to the Engine
// first, and widgets react before components update); render lays out once (update may have
// moved things), batches and submits. Because systems run in the order they were added, the
// UiSystem moves the current RenderSystem behind itself when it is made, so that this frame's UI
// lands in this frame's picture.
#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace lh {

class Renderer;
class Canvas;

class UiSystem final : public EngineSystem {
 public:
  // renderer may be null: everything but the submit still runs. Registers with the Engine and
  // becomes current().
  explicit UiSystem(Renderer* renderer = nullptr);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* current();

  void beginFrame() override;
  void render() override;
  void sceneUnloading(Scene&) override;
  // Objects destroyed this frame are freed after it: the layout is redone before its next use.
  void endFrame() override { stale_ = true; }

  // Places every rect of every shown canvas for the current Screen size.
  void layout();
  // Fills the draw list from the last layout and returns it.
  const UiDrawList& batch();
  const UiDrawList& drawList() const { return drawList_; }

  // The topmost raycast target under a screen point (pixels from the bottom left), from the
  // layout (redone first when a frame has ended since); nullptr when over no widget.
  Graphic* raycast(glm::vec2 screen);
  EventSystem& events() { return events_; }
  // The atlas texture once uploaded (null without a renderer).
  TextureHandle atlasTexture() const { return atlasTexture_; }
  // Graphics drawn by the last layout (after hiding, masking and alpha), in drawing order.
  std::size_t drawnGraphicCount() const;

 private:
  struct Clip {
    bool active = false;
    glm::vec2 min{0}, max{0};  // screen pixels, bottom left
  };
  // Weak references: touches of the next frame are tested against this layout after the
  // frame's destroyed objects have been freed.
  struct Entry {
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;
    Clip clip;
    float alpha = 1.0f;
    bool draws = true;
    bool blocksRaycasts = true;
  };
  struct Branch {
    Clip clip;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
  };

  void layoutCanvas(Canvas& canvas, glm::vec2 screen);
  void layoutChildren(const GameObject& parent, const RectTransform& parentRect, Branch branch);
  void visit(GameObject& object, RectTransform& rect, Branch branch);
  void append(const Entry& entry, const UiMesh& mesh);
  glm::ivec4 scissorOf(const Clip& clip) const;
  void ensureAtlas();

  Renderer* renderer_;
  EventSystem events_;
  std::vector<Entry> entries_;
  UiDrawList drawList_;
  UiMesh scratch_;
  TextureHandle atlasTexture_;
  glm::vec2 screen_{0};
  bool stale_ = true;
  bool pictureLayout_ = false;  // the entries are those the last picture was drawn from
};

}  // namespace lh
