// Combining meshes, recomputing normals, bounds and the builder's colour list.
#include "platform/content/MeshBuilder.h"
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace lh {
namespace {

// Checks what happens to a mesh after it is built: appending it under a transform, merging several
// parts, recomputing normals and measuring bounds, and also how MeshBuilder fills its colour list.
// Ready-made shapes serve as input, and the results are judged by closedness, volume, normals and
// index ranges. Transform cases carry the factor by which the volume should grow, so one test body
// serves them all.
struct TransformCase {
  std::string name;
  glm::mat4 transform;
  double volumeScale;  // |determinant|
};

class AppendTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(AppendTransform, KeepsTheSolidClosedAndFacingOut) {
  const TransformCase& c = GetParam();
  const MeshData sphere = buildSphere({1.0f, 16, 8});
  MeshData placed;
  appendMesh(placed, sphere, c.transform);
  ASSERT_TRUE(test::isWellFormed(placed));
  EXPECT_TRUE(test::isClosedAndConsistent(placed));
  EXPECT_EQ(test::trianglesAgainstNormals(placed), 0u);
  // The volume grows by the absolute determinant: Stretched gives 3 * 1 * 0.5 = 1.5. Mirrored has
  // determinant -1, yet the volume must stay positive, so the winding has to be reversed.
  // MirroredTwice has (-1) * (-2) * 1 = 2 and needs no reversal.
  EXPECT_NEAR(test::signedVolume(placed), test::signedVolume(sphere) * c.volumeScale, 1e-4);
}

const glm::mat4 kIdentity(1.0f);

INSTANTIATE_TEST_SUITE_P(
    Transforms, AppendTransform,
    ::testing::Values(
        TransformCase{"Moved", glm::translate(kIdentity, {3, -2, 7}), 1.0},
        TransformCase{"Turned", glm::rotate(kIdentity, 0.7f, glm::normalize(glm::vec3(1, 2, 3))),
                      1.0},
        TransformCase{"Stretched", glm::scale(kIdentity, {3, 1, 0.5f}), 1.5},
        // A left-side copy of a right-side part: mirroring must not turn it inside out.
        TransformCase{"Mirrored", glm::scale(kIdentity, {-1, 1, 1}), 1.0},
        TransformCase{"MirroredTwice", glm::scale(kIdentity, {-1, -2, 1}), 2.0}),
    [](const auto& test) { return test.param.name; });

TEST(AppendMesh, OffsetsTheIndicesOfTheAppendedPart) {
  const MeshData box = buildBox({});
  MeshData both = box;
  appendMesh(both, box, glm::translate(kIdentity, {5, 0, 0}));
  ASSERT_TRUE(test::isWellFormed(both));
  for (std::size_t i = box.indices.size(); i < both.indices.size(); ++i) {
    // The copy spans x from 4.5 to 5.5. An index left without its offset would reach the first
    // box, which ends at 0.5.
    EXPECT_GE(both.positions[both.indices[i]].x, 4.5f);
  }
  const MeshBounds bounds = meshBounds(both);
  EXPECT_EQ(bounds.min, glm::vec3(-0.5f));
  EXPECT_EQ(bounds.max, glm::vec3(5.5f, 0.5f, 0.5f));
}

TEST(AppendMesh, FillsMissingColoursWithWhiteOnEitherSide) {
  MeshData tinted = buildBox({});
  tinted.colors.assign(tinted.positions.size(), glm::vec4(1, 0, 0, 1));
  const MeshData plain = buildBox({});
  MeshData plainFirst = plain;
  appendMesh(plainFirst, tinted);
  MeshData tintedFirst = tinted;
  appendMesh(tintedFirst, plain);
  for (const MeshData* merged : {&plainFirst, &tintedFirst}) {
    ASSERT_TRUE(test::isWellFormed(*merged));
    // Colours pair with positions by index, so a merged mesh needs one for each vertex even if
    // only one side had them.
    ASSERT_EQ(merged->colors.size(), merged->positions.size());
  }
  EXPECT_EQ(plainFirst.colors.front(), glm::vec4(1.0f));
  EXPECT_EQ(plainFirst.colors.back(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(tintedFirst.colors.back(), glm::vec4(1.0f));
}

TEST(MergeMeshes, PlacesEveryPart) {
  const MeshData cab = buildRoundedBox({{2, 2, 2}, 0.2f});
  const MeshData wheel = buildWheel({});
  // Parts are passed by address, so both meshes must live until the call returns; the same wheel
  // can be placed twice.
  const MeshData truck = mergeMeshes({{&cab, kIdentity},
                                      {&wheel, glm::translate(kIdentity, {-1.2f, -1, 0})},
                                      {&wheel, glm::translate(kIdentity, {1.2f, -1, 0})}});
  EXPECT_EQ(truck.triangleCount(), cab.triangleCount() + 2 * wheel.triangleCount());
  EXPECT_TRUE(test::isClosedAndConsistent(truck));
  // The wheels set both limits: -1 less a radius of 0.5 is below the cab's -1, and 1.2 plus half a
  // width of 0.3 is beyond its 1.
  EXPECT_NEAR(meshBounds(truck).min.y, -1.5f, 1e-3f);
  EXPECT_NEAR(meshBounds(truck).max.x, 1.35f, 1e-6f);
}

TEST(RecomputeNormals, FlatGivesEachTriangleItsFaceNormal) {
  MeshData sphere = buildSphere({1.0f, 8, 4});
  const std::size_t triangles = sphere.triangleCount();
  recomputeNormals(sphere, NormalMode::Flat);
  ASSERT_TRUE(test::isWellFormed(sphere));
  // Flat shading cannot share vertices between faces, so each triangle ends up with three of its
  // own.
  EXPECT_EQ(sphere.positions.size(), 3 * triangles);
  EXPECT_TRUE(test::isClosedAndConsistent(sphere));
  for (std::size_t t = 0; t < sphere.triangleCount(); ++t) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(
          glm::distance(sphere.normals[sphere.indices[t * 3 + k]], test::triangleNormal(sphere, t)),
          0.0f, 1e-5f);
    }
  }
}

TEST(RecomputeNormals, SmoothAveragesAcrossTextureSeams) {
  MeshData sphere = buildSphere({2.0f, 24, 12});
  recomputeNormals(sphere, NormalMode::Smooth);
  ASSERT_TRUE(test::isWellFormed(sphere));
  for (std::size_t i = 0; i < sphere.positions.size(); ++i) {
    // A dot product of 0.99 allows about 8 degrees between the averaged normal and the true radial
    // direction.
    EXPECT_GT(glm::dot(sphere.normals[i], glm::normalize(sphere.positions[i])), 0.99f)
        << "vertex " << i;
    for (std::size_t j = i + 1; j < sphere.positions.size(); ++j) {
      // Vertices on the texture seam repeat a position with another uv. Their normals must be
      // identical, or a shading line would show there.
      if (sphere.positions[i] == sphere.positions[j]) {
        EXPECT_EQ(sphere.normals[i], sphere.normals[j]);
      }
    }
  }
}

TEST(MeshBounds, OfAnEmptyMeshIsAZeroBox) {
  const MeshBounds bounds = meshBounds(MeshData{});
  EXPECT_EQ(bounds.min, glm::vec3(0.0f));
  EXPECT_EQ(bounds.max, glm::vec3(0.0f));
}

TEST(MeshBuilder, BackFillsColoursOnceATintIsSet) {
  MeshBuilder builder;
  builder.vertex({0, 0, 0}, {0, 1, 0}, {0, 0});
  builder.setColor({0.2f, 0.4f, 0.6f, 1.0f});
  builder.vertex({1, 0, 0}, {0, 1, 0}, {1, 0});
  builder.vertex({0, 0, 1}, {0, 1, 0}, {0, 1});
  builder.triangle(0, 2, 1);
  const MeshData mesh = builder.finish();
  ASSERT_EQ(mesh.colors.size(), 3u);
  // This vertex was added before setColor, so it gets white once the list comes into being.
  EXPECT_EQ(mesh.colors[0], glm::vec4(1.0f));
  EXPECT_EQ(mesh.colors[2], glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_GT(test::triangleNormal(mesh, 0).y, 0.99f);  // (0, 2, 1) faces up by the winding rule
  // finish hands the mesh over and leaves the builder's own one empty.
  EXPECT_TRUE(builder.mesh().empty());
}

}  // namespace
}  // namespace lh
