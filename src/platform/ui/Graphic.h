#pragma once
// Base of everything the UI draws (images, texts, raw images). A graphic fills a UiMesh in its
// rect's local units; the UiSystem places it on the screen, multiplies in the tint that controls
// give it and the alpha of enclosing canvas groups, and batches it.
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace lh {

// Geometry of one graphic: positions in local canvas units (y up), uv with v from the top.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  TextureHandle texture;  // null: the UI atlas

  void clear() {
    vertices.clear();
    indices.clear();
    texture = {};
  }
  // A quad from its bottom-left and top-right corners; uv0 is the texture's top-left corner
  // value at the quad's top-left, uv1 the bottom-right.
  void addQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1, glm::u8vec4 color);
  void addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  // Sum of the triangles' areas (tests and checks of fill geometry).
  float area() const;
};

glm::u8vec4 toColor8(glm::vec4 color);

// A sprite ready to draw: its texture (null: the atlas) and where it lies on it.
struct ResolvedSprite {
  TextureHandle texture;
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)
  glm::vec2 size{0};
  glm::vec4 border{0};
};
// An empty sprite resolves to the atlas's white block.
ResolvedSprite resolveSprite(const Sprite& sprite);

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  // Whether touches stop at this graphic (an invisible one with alpha 0 still takes them).
  bool raycastTarget = true;

  // Fills the mesh for the rect as laid out; empty for nothing to draw.
  virtual void populate(UiMesh& mesh, const UiRect& rect) const = 0;

  // A colour multiplier owned by the control on top of it (button tint, toggle checkmark); it
  // leaves the authored colour alone, so game code may set `color` freely.
  glm::vec4 tint() const { return tint_; }
  void setTint(glm::vec4 value) { tint_ = value; }

  RectTransform* rectTransform() const;

 private:
  glm::vec4 tint_{1.0f};
};

}  // namespace lh
