#pragma once
// A small writer of MeshData that keeps the shape builders short: vertices with an optional
// current colour, and triangles, quads and grids that follow the winding rule of MeshData.h.
#include "platform/content/MeshData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace lh {

class MeshBuilder {
 public:
  // Adds a vertex and returns its index. The normal is stored as given (callers pass unit ones).
  std::uint32_t vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);

  // Later vertices carry this tint; earlier uncoloured vertices are back-filled with white, so
  // the colour list is always empty or one per position.
  void setColor(const glm::vec4& color);

  // Raw triangle: cross(b - a, c - a) points out of its front face.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // Quad given by its corners as seen from the front: bottom-left, bottom-right, top-right,
  // top-left (u grows to the right, v upward, which in our left-handed space is clockwise).
  void quad(std::uint32_t bottomLeft, std::uint32_t bottomRight, std::uint32_t topRight,
            std::uint32_t topLeft);

  // Quads over (columns + 1) x (rows + 1) vertices stored row by row from `first`. Seen from the
  // front, the column index grows to the right and the row index upward.
  void grid(std::uint32_t first, int columns, int rows);

  std::uint32_t vertexCount() const;
  const MeshData& mesh() const { return mesh_; }
  // Hands over the mesh; the builder is empty afterwards.
  MeshData finish();

 private:
  MeshData mesh_;
  glm::vec4 color_{1.0f};
  bool colored_ = false;
};

}  // namespace lh
