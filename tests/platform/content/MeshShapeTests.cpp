// Closed shapes: sound, outward-facing, watertight solids of the right size; open ones: the
// right side up; and textures that read the right way round.
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace lh {
namespace {

// Area of the regular polygon the revolved shapes stand on.
double polygonArea(double radius, int sides) {
  // Adds up one isosceles triangle per side, each with area r * r * sin(2 pi / sides) / 2. For
  // radius 0.5 and 4 sides that is 0.5 * 4 * 0.25 * 1 = 0.5.
  return 0.5 * sides * radius * radius * std::sin(2.0 * glm::pi<double>() / sides);
}

// The usual frustum formula also holds for polygonal ends, because they are similar and lie
// parallel. With one radius 0 it reduces to a pyramid, h / 3 times the other area.
double frustumVolume(double r0, double r1, double h, int sides) {
  const double a0 = polygonArea(r0, sides), a1 = polygonArea(r1, sides);
  return h / 3.0 * (a0 + a1 + std::sqrt(a0 * a1));
}

// Splits the solid into a core box, six slabs on its faces, twelve quarter cylinders that make
// three whole ones, and eight corners that make one sphere. For size 1, 1, 2 and r = 0.5 the core
// is 0, 0, 1, so the slabs vanish and a capsule of about 1.309 remains.
double roundedBoxVolume(glm::dvec3 size, double r) {
  const glm::dvec3 core = size - 2.0 * r;
  return core.x * core.y * core.z +
         2.0 * r * (core.x * core.y + core.y * core.z + core.x * core.z) +
         glm::pi<double>() * r * r * (core.x + core.y + core.z) +
         4.0 / 3.0 * glm::pi<double>() * r * r * r;
}

ExtrusionDef cappedBeam() {
  ExtrusionDef def;
  def.profile = {{-0.25f, 0.15f}, {0.25f, 0.15f}, {0.25f, -0.15f}, {-0.25f, -0.15f}};  // clockwise
  // Two legs of 10 with a right-angled bend. The profile is centred on the path, so what the mitre
  // adds outside the bend it removes inside, and the volume stays section times 20.
  def.path = {{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}};
  def.closed = true;
  def.caps = true;
  return def;
}

struct ClosedCase {
  std::string name;
  MeshData mesh;
  double volume;     // expected enclosed volume
  double tolerance;  // relative
  bool convex;       // every face looks away from the origin
};

// Prints the name alone; otherwise gtest would show a failing case as raw bytes.
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

class ClosedShape : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ClosedShape, IsWatertightOutwardAndOfItsVolume) {
  const ClosedCase& c = GetParam();
  ASSERT_TRUE(test::isWellFormed(c.mesh));
  EXPECT_TRUE(test::isClosedAndConsistent(c.mesh));
  EXPECT_EQ(test::degenerateTriangleCount(c.mesh), 0u);
  EXPECT_EQ(test::trianglesAgainstNormals(c.mesh), 0u);
  if (c.convex) {
    // Seen from the origin, each face of a convex solid around it looks away. That does not hold
    // for the bent beam, which therefore sets convex to false.
    EXPECT_EQ(test::trianglesFacingInward(c.mesh, glm::vec3(0.0f)), 0u);
  }
  // The tolerance is relative, so it is multiplied by the volume. The sign counts too: a solid
  // wound inwards would give a negative value and fail.
  EXPECT_NEAR(test::signedVolume(c.mesh), c.volume, c.volume * c.tolerance);
}

// Flat-sided shapes are compared with exact polygon formulas and get tight tolerances. Rounded
// ones are compared with the smooth solid, which their facets only approximate, hence 1 to 3
// percent. CoarseSphere is two pyramids on a square of area 0.5, each 0.5 high, so 2 / 3 * 0.5 *
// 0.5 = 0.167.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosedShape,
    ::testing::Values(ClosedCase{"Box", buildBox({{2, 3, 4}}), 24.0, 1e-6, true},
                      ClosedCase{"RoundedBox", buildRoundedBox({{2, 1, 3}, 0.2f, 6}),
                                 roundedBoxVolume({2, 1, 3}, 0.2), 0.01, true},
                      ClosedCase{"RoundedBoxFullyRoundSide", buildRoundedBox({{1, 1, 2}, 0.5f, 8}),
                                 roundedBoxVolume({1, 1, 2}, 0.5), 0.02, true},
                      ClosedCase{"CylinderY", buildCylinder({0.5f, 2.0f, 16}),
                                 polygonArea(0.5, 16) * 2.0, 1e-5, true},
                      ClosedCase{"CylinderX", buildCylinder({0.5f, 2.0f, 16, true, Axis::X}),
                                 polygonArea(0.5, 16) * 2.0, 1e-5, true},
                      ClosedCase{"CylinderZ", buildCylinder({0.5f, 2.0f, 7, true, Axis::Z}),
                                 polygonArea(0.5, 7) * 2.0, 1e-5, true},
                      ClosedCase{"Frustum", buildCone({0.6f, 0.3f, 1.5f, 12}),
                                 frustumVolume(0.6, 0.3, 1.5, 12), 1e-5, true},
                      ClosedCase{"Cone", buildCone({0.5f, 0.0f, 1.0f, 10}),
                                 frustumVolume(0.5, 0, 1, 10), 1e-5, true},
                      ClosedCase{"ConeTipDown", buildCone({0.0f, 0.5f, 1.0f, 10}),
                                 frustumVolume(0, 0.5, 1, 10), 1e-5, true},
                      ClosedCase{"Sphere", buildSphere({1.0f, 32, 16}),
                                 4.0 / 3.0 * glm::pi<double>(), 0.03, true},
                      // Four steps and two rings: an octahedron, poles on the axis.
                      ClosedCase{"CoarseSphere", buildSphere({0.5f, 4, 2}),
                                 2.0 / 3.0 * polygonArea(0.5, 4) * 0.5, 1e-5, true},
                      ClosedCase{"CappedBeam", buildExtrusion(cappedBeam()), 0.5 * 0.3 * 20.0, 1e-4,
                                 false}),
    [](const auto& test) { return test.param.name; });

TEST(OpenShape, CylinderWithoutCapsIsOpenOnlyAtItsTwoRims) {
  const MeshData tube = buildCylinder({0.5f, 1.0f, 12, false});
  ASSERT_TRUE(test::isWellFormed(tube));
  // Each rim has 12 edges that belong to one triangle only, and there are two rims.
  EXPECT_EQ(test::borderEdgeCount(tube), 24u);
  EXPECT_EQ(test::trianglesFacingInward(tube, glm::vec3(0.0f)), 0u);
  // Twelve flat sides, each a chord of 2 * 0.5 * sin(pi / 12) wide and 1 high: about 3.106, a
  // little under the smooth cylinder's 3.142.
  EXPECT_NEAR(test::surfaceArea(tube), 12 * 2 * 0.5 * std::sin(glm::pi<double>() / 12), 1e-5);
}

struct PlaneCase {
  std::string name;
  PlaneDef def;
  glm::vec3 front;
};

class PlaneShape : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneShape, FacesItsFrontWithFullUvAndArea) {
  const PlaneCase& c = GetParam();
  const MeshData plane = buildPlane(c.def);
  ASSERT_TRUE(test::isWellFormed(plane));
  // A grid has one more vertex than cells in each direction, so Ground with 3 by 5 cells has 4 * 6
  // = 24.
  EXPECT_EQ(plane.positions.size(),
            static_cast<std::size_t>((c.def.subdivisions.x + 1) * (c.def.subdivisions.y + 1)));
  for (std::size_t t = 0; t < plane.triangleCount(); ++t) {
    EXPECT_GT(glm::dot(test::triangleNormal(plane, t), c.front), 0.9999f) << "triangle " << t;
  }
  for (const auto& n : plane.normals) EXPECT_EQ(n, c.front);
  EXPECT_NEAR(test::surfaceArea(plane), c.def.size.x * c.def.size.y, 1e-4);
  // Only the outline edges belong to a single triangle: 2 * (3 + 5) = 16 for Ground.
  EXPECT_EQ(test::borderEdgeCount(plane), 2u * (c.def.subdivisions.x + c.def.subdivisions.y));
  const auto range = test::uvRange(plane);
  EXPECT_EQ(range.min, glm::vec2(0.0f));
  EXPECT_EQ(range.max, glm::vec2(1.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Facings, PlaneShape,
    ::testing::Values(PlaneCase{"Ground", {{4, 2}, {3, 5}, PlaneFacing::Up}, {0, 1, 0}},
                      PlaneCase{"Sign", {{1, 3}, {1, 1}, PlaneFacing::Back}, {0, 0, -1}}),
    [](const auto& test) { return test.param.name; });

struct UvCase {
  std::string name;
  MeshData mesh;
};

void PrintTo(const UvCase& c, std::ostream* os) { *os << c.name; }

class TexturedShape : public ::testing::TestWithParam<UvCase> {};

TEST_P(TexturedShape, MapsTheWholeTextureOnceAndNeverMirrored) {
  const MeshData& mesh = GetParam().mesh;
  const auto range = test::uvRange(mesh);
  EXPECT_NEAR(range.min.x, 0.0f, 1e-6f);
  EXPECT_NEAR(range.min.y, 0.0f, 1e-6f);
  EXPECT_NEAR(range.max.x, 1.0f, 1e-6f);
  EXPECT_NEAR(range.max.y, 1.0f, 1e-6f);
  // The uv range stays 0 to 1 even when a texture is flipped, so mirroring needs its own check.
  EXPECT_EQ(test::mirroredUvTriangles(mesh), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TexturedShape,
    ::testing::Values(UvCase{"Box", buildBox({{1, 2, 3}})},
                      UvCase{"RoundedBox", buildRoundedBox({})},
                      UvCase{"Cylinder", buildCylinder({})},
                      UvCase{"CylinderX", buildCylinder({0.5f, 1, 9, true, Axis::X})},
                      UvCase{"Cone", buildCone({})}, UvCase{"Sphere", buildSphere({})},
                      UvCase{"Plane", buildPlane({})}),
    [](const auto& test) { return test.param.name; });

TEST(Box, GivesEachFaceItsOwnPartOfTheTexture) {
  BoxDef def;
  def.faceUvs[4] = {{0.5f, 0.25f}, {0.75f, 0.5f}};  // +z, the back of a trailer
  const MeshData box = buildBox(def);
  for (std::size_t i = 0; i < box.positions.size(); ++i) {
    const bool back = box.normals[i] == glm::vec3(0, 0, 1);
    const glm::vec2 uv = box.uvs[i];
    if (back) {
      // A box face has vertices only at its corners, so u and v can take just the two edge values
      // of the rectangle, not values in between.
      EXPECT_TRUE(uv.x == 0.5f || uv.x == 0.75f) << uv.x;
      EXPECT_TRUE(uv.y == 0.25f || uv.y == 0.5f) << uv.y;
    } else {
      EXPECT_TRUE((uv.x == 0.0f || uv.x == 1.0f) && (uv.y == 0.0f || uv.y == 1.0f));
    }
  }
  EXPECT_EQ(test::mirroredUvTriangles(box), 0u);
}

TEST(RoundedBox, KeepsItsSizeAndFlatFaces) {
  const MeshData cab = buildRoundedBox({{2.4f, 2.0f, 1.8f}, 0.25f, 5});
  const MeshBounds bounds = meshBounds(cab);
  // Rounding must cut into the box and not add to it, so the bounds are exactly half the size on
  // either side.
  EXPECT_EQ(bounds.min, glm::vec3(-1.2f, -1.0f, -0.9f));
  EXPECT_EQ(bounds.max, glm::vec3(1.2f, 1.0f, 0.9f));
  // The middle of every face stays flat: vertices there carry the face's own normal.
  std::size_t flatTop = 0;
  for (std::size_t i = 0; i < cab.positions.size(); ++i) {
    // Only the flat top reaches y = 1 exactly; the rounded edges curve away below it. A tilted
    // normal at this height would shade the flat face as if it were bent.
    if (cab.positions[i].y == 1.0f) {
      EXPECT_EQ(cab.normals[i], glm::vec3(0, 1, 0));
      ++flatTop;
    }
  }
  // Keeps the loop from passing without checking anything. A flat rectangle has at least its four
  // corners.
  EXPECT_GE(flatTop, 4u);
}

TEST(Shapes, RefuseValuesThatCannotMakeAMesh) {
  EXPECT_THROW(buildBox({{1, 0, 1}}), std::invalid_argument);
  EXPECT_THROW(buildRoundedBox({{1, 1, 1}, 0.6f}), std::invalid_argument);
  EXPECT_THROW(buildCylinder({0.5f, 1.0f, 2}), std::invalid_argument);
  // A single zero radius makes a valid cone, as the Cone and ConeTipDown cases show; two of them
  // leave no solid.
  EXPECT_THROW(buildCone({0.0f, 0.0f}), std::invalid_argument);
  EXPECT_THROW(buildSphere({1.0f, 8, 1}), std::invalid_argument);
  EXPECT_THROW(buildPlane({{1, 1}, {0, 1}}), std::invalid_argument);
}

}  // namespace
}  // namespace lh
