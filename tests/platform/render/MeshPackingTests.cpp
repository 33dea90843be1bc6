// The GPU vertex layout: what goes in comes out within the precision of its bits, and missing
// or broken streams become neutral values rather than garbage on the screen.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/MeshPacking.h"

namespace lh {
namespace {

TEST(MeshPacking, NormalsSurviveWithinTenBitsAndKeepTheirSigns) {
  const glm::vec3 cases[] = {{0, 1, 0},
                             {0, -1, 0},
                             {1, 0, 0},
                             {-1, 0, 0},
                             {0, 0, 1},
                             {0, 0, -1},
                             glm::normalize(glm::vec3(1, 2, -3)),
                             glm::normalize(glm::vec3(-0.2f, 0.1f, 0.97f))};
  for (const glm::vec3& normal : cases) {
    SCOPED_TRACE(::testing::Message() << normal.x << " " << normal.y << " " << normal.z);
    const glm::vec3 back = unpackNormal(packNormal(normal));
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(back[axis], normal[axis], 1.0f / 511.0f);
    EXPECT_GT(glm::dot(glm::normalize(back), normal), 0.9999f);
  }
}

TEST(MeshPacking, NormalAxesLandInTheirOwnBitFields) {
  // GL reads x from the lowest ten bits, then y, then z; two bits of w stay zero.
  EXPECT_EQ(packNormal({1, 0, 0}), 511u);
  EXPECT_EQ(packNormal({0, 1, 0}), 511u << 10);
  EXPECT_EQ(packNormal({0, 0, 1}), 511u << 20);
  EXPECT_EQ(packNormal({0, 0, -1}), 513u << 20);  // -511 in ten bits
  EXPECT_EQ(packNormal({0, 0, -1}) >> 30, 0u);
}

TEST(MeshPacking, ColoursBecomeBytesClampedToTheirRange) {
  struct Case {
    glm::vec4 color;
    glm::u8vec4 expected;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, {255, 255, 255, 255}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{66 / 255.0f, 67 / 255.0f, 71 / 255.0f, 1}, {66, 67, 71, 255}},  // authored as bytes
      {{1.5f, -0.2f, 0.5f, 0.25f}, {255, 0, 128, 64}},
  };
  for (const Case& c : cases) {
    const glm::u8vec4 packed = packColor(c.color);
    EXPECT_EQ(glm::ivec4(packed), glm::ivec4(c.expected))
        << c.color.r << " " << c.color.g << " " << c.color.b << " " << c.color.a;
  }
}

TEST(MeshPacking, VerticesKeepPositionUvAndTintAndFillMissingStreams) {
  MeshData mesh;
  mesh.positions = {{1, 2, 3}, {-4000.5f, 0.25f, 12000}, {0, 0, 0}};
  mesh.normals = {{0, 0, 1}, {1, 0, 0}};      // the last one is missing
  mesh.uvs = {{0.5f, 0.25f}, {812.75f, -3}};  // tiling uvs stay exact
  mesh.colors = {{1, 0, 0, 1}, {0, 0, 1, 0.5f}, {0, 1, 0, 1}};
  const std::vector<PackedVertex> vertices = packVertices(mesh);
  ASSERT_EQ(vertices.size(), 3u);
  EXPECT_EQ(vertices[1].position, mesh.positions[1]);
  EXPECT_EQ(vertices[1].uv, mesh.uvs[1]);
  EXPECT_EQ(glm::ivec4(vertices[1].color), glm::ivec4(0, 0, 255, 128));
  EXPECT_EQ(vertices[0].normal, packNormal({0, 0, 1}));
  EXPECT_EQ(vertices[2].normal, packNormal({0, 1, 0}));
  EXPECT_EQ(vertices[2].uv, glm::vec2(0.0f));

  mesh.colors.clear();  // an untinted mesh is white
  EXPECT_EQ(glm::ivec4(packVertices(mesh)[0].color), glm::ivec4(255));
}

TEST(MeshPacking, ALargeMeshPacksEveryVertexInItsPlace) {
  // Packed in slices on several threads: no vertex may be missed or land in another's place.
  MeshData mesh;
  const std::size_t count = 100003;
  for (std::size_t i = 0; i < count; ++i) {
    mesh.positions.push_back({float(i), 0.0f, 0.0f});
    mesh.normals.push_back(i % 2 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0));
  }
  const std::vector<PackedVertex> vertices = packVertices(mesh);
  ASSERT_EQ(vertices.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(vertices[i].position.x, float(i));
    ASSERT_EQ(vertices[i].normal, packNormal(mesh.normals[i])) << i;
    ASSERT_EQ(glm::ivec4(vertices[i].color), glm::ivec4(255)) << i;
  }
}

TEST(MeshPacking, TrianglesWithABadIndexAreDroppedWhole) {
  MeshData mesh;
  mesh.positions.resize(4);
  mesh.indices = {0, 1, 2, 0, 9, 3, 1, 2, 3, 2};  // a bad index in the second, one left over
  EXPECT_EQ(safeIndices(mesh), (std::vector<std::uint32_t>{0, 1, 2, 1, 2, 3}));
}

}  // namespace
}  // namespace lh
