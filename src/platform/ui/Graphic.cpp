/*
 * Builds the triangle lists that graphics draw with and turns a Sprite into a texture area.
 * Graphics append quads and triangles to a UiMesh, using toColor8() for vertex colours and
 * resolveSprite() for the uv, size and border to use. Sprites are stored in content by name alone:
 * reading rejects an unknown name, whereas resolving one at draw time falls back to the white
 * block.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UiAtlas.h"

namespace lh {

void UiMesh::addQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uv0, glm::vec2 uv1,
                     glm::u8vec4 color) {
  // Indices are relative to the vertices already present, so many quads can share one mesh. The
  // corners go bottom left, top left, top right, bottom right; y grows upwards but v downwards, so
  // the lower corners take uv1.y.
  const auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({{min.x, min.y}, {uv0.x, uv1.y}, color});
  vertices.push_back({{min.x, max.y}, {uv0.x, uv0.y}, color});
  vertices.push_back({{max.x, max.y}, {uv1.x, uv0.y}, color});
  vertices.push_back({{max.x, min.y}, {uv1.x, uv1.y}, color});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
}

void UiMesh::addTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  const auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back(a);
  vertices.push_back(b);
  vertices.push_back(c);
  for (std::uint32_t i : {0u, 1u, 2u}) indices.push_back(first + i);
}

float UiMesh::area() const {
  float total = 0.0f;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                    c = vertices[indices[i + 2]].position;
    // Half the cross product of two edges. The absolute value keeps triangles of opposite winding
    // from cancelling out; overlapping ones count twice.
    total += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return total;
}

glm::u8vec4 toColor8(glm::vec4 color) {
  // Clamping comes first so the cast can't overflow; adding 0.5 makes the truncation round to
  // nearest: 0.5 becomes 128, and 1.0 becomes 255.5 and then 255.
  const glm::vec4 c = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  return glm::u8vec4(c);
}

ResolvedSprite resolveSprite(const Sprite& sprite) {
  ResolvedSprite out;
  // A sprite with its own texture brings its own uv, size and border, and its name is ignored.
  // Otherwise out.texture stays null, which means the atlas.
  if (sprite.texture) {
    out.texture = sprite.texture;
    out.uv = sprite.uv;
    out.size = sprite.size;
    out.border = sprite.border;
    return out;
  }
  const UiAtlas& atlas = UiAtlas::instance();
  const AtlasSprite* shape = sprite.name.empty() ? nullptr : atlas.sprite(sprite.name);
  const AtlasSprite& chosen = shape ? *shape : atlas.white();
  out.uv = chosen.uv;
  out.size = chosen.size;
  out.border = chosen.border;
  return out;
}

void to_json(nlohmann::json& json, const Sprite& sprite) { json = sprite.name; }

void from_json(const nlohmann::json& json, Sprite& sprite) {
  // Reset first, so null or an empty name leaves a default sprite rather than remains of the old
  // one.
  sprite = Sprite{};
  if (json.is_null()) return;
  sprite.name = json.get<std::string>();
  if (sprite.name.empty()) return;
  if (const AtlasSprite* shape = UiAtlas::instance().sprite(sprite.name)) {
    // Size and border are copied for code that reads the sprite directly; the uv is not, as
    // resolveSprite() fetches it by name.
    sprite.size = shape->size;
    sprite.border = shape->border;
    return;
  }
  // The message lists the valid names, so a typing mistake in a content file can be put right from
  // the error alone.
  std::string known;
  for (const std::string& name : UiAtlas::instance().spriteNames())
    known += (known.empty() ? "" : ", ") + name;
  throw std::invalid_argument("unknown sprite \"" + sprite.name + "\" (built-in sprites: " + known +
                              ")");
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

}  // namespace lh
