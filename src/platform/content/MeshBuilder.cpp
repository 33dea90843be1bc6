/*
 * Appends vertices to parallel lists and builds quads and grids out of indexed triangles, so
 * corners are shared rather than copied. Callers add vertices first and pass the returned indices
 * on; nothing here checks that an index exists.
 */
#include "platform/content/MeshBuilder.h"

#include <utility>

namespace lh {

std::uint32_t MeshBuilder::vertex(const glm::vec3& position, const glm::vec3& normal,
                                  const glm::vec2& uv) {
  const auto index = vertexCount();
  mesh_.positions.push_back(position);
  mesh_.normals.push_back(normal);
  mesh_.uvs.push_back(uv);
  if (colored_) mesh_.colors.push_back(color_);
  return index;
}

void MeshBuilder::setColor(const glm::vec4& color) {
  // Only the first call back-fills; repeating it later would wipe the tints already stored.
  if (!colored_) mesh_.colors.assign(mesh_.positions.size(), glm::vec4(1.0f));
  colored_ = true;
  color_ = color;
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::quad(std::uint32_t bottomLeft, std::uint32_t bottomRight, std::uint32_t topRight,
                       std::uint32_t topLeft) {
  // Front normal = cross(up edge, right edge) in a left-handed space.
  triangle(bottomLeft, topLeft, topRight);
  triangle(bottomLeft, topRight, bottomRight);
}

void MeshBuilder::grid(std::uint32_t first, int columns, int rows) {
  // Columns count quads, so a row holds one more vertex. With first 10 and 2 columns the stride is
  // 3, and the first quad uses 10, 11, 14 and 13.
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::uint32_t bottomLeft =
          first + static_cast<std::uint32_t>(row) * stride + static_cast<std::uint32_t>(column);
      quad(bottomLeft, bottomLeft + 1, bottomLeft + 1 + stride, bottomLeft + stride);
    }
  }
}

std::uint32_t MeshBuilder::vertexCount() const {
  return static_cast<std::uint32_t>(mesh_.positions.size());
}

MeshData MeshBuilder::finish() {
  MeshData result = std::move(mesh_);
  // A fresh mesh makes the next vertex index start at 0 again.
  mesh_ = MeshData{};
  colored_ = false;
  color_ = glm::vec4(1.0f);
  return result;
}

}  // namespace lh
