// Mesh helpers of the world builder.
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "world/WorldBuilding.h"

#include <glm/gtc/matrix_transform.hpp>

namespace lh::world {

namespace detail {

void appendTinted(lh::MeshData& target, const lh::MeshData& shape, const glm::mat4& transform,
                  const glm::vec4& color) {
  const std::size_t first = target.positions.size();
  lh::appendMesh(target, shape, transform);
  // Vertices appended without colours get white here, older ones in target included, so colors
  // holds one entry per position before the new range is overwritten.
  target.colors.resize(target.positions.size(), glm::vec4(1.0f));
  for (std::size_t i = first; i < target.colors.size(); ++i) target.colors[i] = color;
}

// Applied to a point, the scale comes first, then the turn about y by yaw degrees, then the move,
// so scale acts along the object's own axes.
glm::mat4 placement(const glm::vec3& position, float yaw, const glm::vec3& scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}

void addBlock(lh::MeshData& target, const glm::vec3& base, const glm::vec3& size, float yaw,
              const glm::vec4& color) {
  static const lh::MeshData unit = lh::buildBox({});
  // base is the middle of the block's underside: a block 8 m high has its centre placed 4 m above
  // it.
  appendTinted(target, unit, placement(base + glm::vec3(0, 0.5f * size.y, 0), yaw, size), color);
}

void paint(lh::MeshData& mesh, const glm::vec4& color) {
  mesh.colors.assign(mesh.positions.size(), color);
}

glm::vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace detail

}  // namespace lh::world
