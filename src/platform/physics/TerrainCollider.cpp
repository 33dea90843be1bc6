/*
 * Fills a collider definition with a scaled height field: the x and z scale stretch the spacing,
 * the y scale the heights.
 */
#include "platform/physics/TerrainCollider.h"

namespace lh {

bool TerrainCollider::describe(ColliderDef& def) const {
  glm::vec3 s = absoluteScale();
  def.kind = ShapeKind::HeightField;
  def.heightRows = rows;
  def.heightColumns = columns;
  def.heightSpacing = spacing * glm::vec2(s.x, s.z);
  def.heights.clear();
  for (float h : heights) def.heights.push_back(h * s.y);
  def.worldGeometry = true;
  return true;
}

}  // namespace lh
