// Meshes described in JSON: every field reaches its builder, and bad descriptions are refused
// with a message naming the field and what was expected.
#include "platform/content/MeshDescription.h"
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/MeshTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lh {
namespace {

using nlohmann::json;

// Feeds JSON text to buildMesh and checks the result in three ways. One suite compares the mesh,
// array by array, with what a build function returns for a definition filled in by hand. Another
// measures bounds and volume after position, rotation and scale have been applied. The last
// expects std::invalid_argument and searches its message for fragments. The suites take their
// cases from parameter lists, and the small functions between them hold the same numbers as the
// JSON of their case, so the two must be changed together.
struct SameAsCase {
  std::string name;
  std::string description;
  MeshData expected;
};

// gtest finds this overload through the namespace of the type and prints the JSON of a failing
// case. Without it the struct would appear as raw bytes.
void PrintTo(const SameAsCase& c, std::ostream* os) { *os << c.description; }

class DescribedShape : public ::testing::TestWithParam<SameAsCase> {};

TEST_P(DescribedShape, BuildsWhatTheDefinitionBuilds) {
  const SameAsCase& c = GetParam();
  // json::parse throws on malformed text, so a slip in a case's raw string shows up as an
  // exception and not as a mesh mismatch.
  const MeshData built = buildMesh(json::parse(c.description));
  ASSERT_TRUE(test::isWellFormed(built));
  // The comparisons are exact, with no tolerance. A text value such as 0.4 has to arrive as the
  // same float as the literal 0.4f, and the vertices must come out in the same order.
  EXPECT_EQ(built.positions, c.expected.positions);
  EXPECT_EQ(built.normals, c.expected.normals);
  EXPECT_EQ(built.uvs, c.expected.uvs);
  // Two empty lists are equal, so this also catches colours that appear where the build function
  // gives none.
  EXPECT_EQ(built.colors, c.expected.colors);
  EXPECT_EQ(built.indices, c.expected.indices);
}

BoxDef atlasBox() {
  BoxDef def{{2, 1, 4}};
  // The JSON writes this rectangle as four numbers, first corner then second: [0.5,0,1,0.5]. The
  // other five faces keep their defaults here but are spelled out as [0,0,1,1] there, so changing
  // the default breaks the case.
  def.faceUvs[5] = {{0.5f, 0.0f}, {1.0f, 0.5f}};
  return def;
}

// Sets each field that the Wheel case names. A field left out on both sides would only compare one
// default with another and prove nothing about how it is read.
WheelDef smallWheel() {
  WheelDef def;
  def.radius = 0.4f;
  def.width = 0.25f;
  def.rimRadius = 0.25f;
  def.shoulder = 0.04f;
  def.treadDepth = 0.01f;
  def.treadBlocks = 0;
  def.segments = 12;
  def.spokes = 3;
  def.hubRadius = 0.05f;
  // The JSON gives only three numbers for this colour, so alpha must be filled in as 1. rimColor
  // gives four and has to keep its 0.5.
  def.tyreColor = {0.2f, 0.2f, 0.2f, 1.0f};
  def.rimColor = {1.0f, 0.0f, 0.0f, 0.5f};
  return def;
}

ExtrusionDef kerb() {
  ExtrusionDef def;
  // Clockwise with y pointing up, and convex: a closed profile is refused in the other order, and
  // caps are refused on a concave one.
  def.profile = {{0.0f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.0f}, {0.0f, 0.0f}};
  // Five values for four points. The closed profile comes back to its first point, which needs u =
  // 1 at the end as well as u = 0 at the start.
  def.profileU = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  // The last point has a position and no up vector. The JSON mixes the same two forms, objects and
  // a bare array, so both ways of writing a point are read.
  def.path = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0.5f, 10}, {0.1f, 1, 0}}, {{4, 0.5f, 20}}};
  def.closed = true;
  def.smooth = true;
  def.caps = true;
  return def;
}

TerrainTileDef noiseTile() {
  TerrainTileDef def{{2, -3}, 32.0f, 8, 4.0f};
  // The description leads to a height source of its own, so the meshes match only if equal noise
  // parameters, seed included, give equal heights.
  def.height = makeNoiseHeight({1.0f, 6.0f, 80.0f, 2, 5});
  return def;
}

// The expected meshes are built when gtest registers the cases, before a test body runs, so a
// builder that throws here does not show up as one failed case. The lambda's results become part
// of the test names and must be unique. Quad has to equal a back-facing plane with one subdivision
// each way.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DescribedShape,
    ::testing::Values(
        SameAsCase{"Box", R"({"shape": "box", "size": [2, 1, 4], "faceUvs": [[0,0,1,1], [0,0,1,1],
                   [0,0,1,1], [0,0,1,1], [0,0,1,1], [0.5,0,1,0.5]]})",
                   buildBox(atlasBox())},
        SameAsCase{
            "RoundedBox",
            R"({"shape": "roundedBox", "size": [2.4, 2, 1.8], "radius": 0.3, "segments": 6})",
            buildRoundedBox({{2.4f, 2, 1.8f}, 0.3f, 6})},
        SameAsCase{"Cylinder", R"({"shape": "cylinder", "radius": 0.2, "height": 3, "segments": 9,
                   "caps": false, "axis": "z"})",
                   buildCylinder({0.2f, 3, 9, false, Axis::Z})},
        SameAsCase{"Cone", R"({"shape": "cone", "bottomRadius": 1, "topRadius": 0.25, "height": 2,
                   "segments": 5, "caps": true, "axis": "x"})",
                   buildCone({1, 0.25f, 2, 5, true, Axis::X})},
        SameAsCase{"Sphere", R"({"shape": "sphere", "radius": 3, "segments": 7, "rings": 5})",
                   buildSphere({3, 7, 5})},
        SameAsCase{"Wheel", R"({"shape": "wheel", "radius": 0.4, "width": 0.25, "rimRadius": 0.25,
                   "shoulder": 0.04, "treadDepth": 0.01, "treadBlocks": 0, "segments": 12, "spokes": 3,
                   "hubRadius": 0.05, "tyreColor": [0.2, 0.2, 0.2], "rimColor": [1, 0, 0, 0.5]})",
                   buildWheel(smallWheel())},
        SameAsCase{"WheelRimOnly", R"({"shape": "wheel", "part": "rim"})", buildWheelParts({}).rim},
        SameAsCase{
            "Plane",
            R"({"shape": "plane", "size": [4, 2], "subdivisions": [4, 2], "facing": "back"})",
            buildPlane({{4, 2}, {4, 2}, PlaneFacing::Back})},
        SameAsCase{"Quad", R"({"shape": "quad", "size": [1, 0.5]})",
                   buildPlane({{1, 0.5f}, {1, 1}, PlaneFacing::Back})},
        SameAsCase{"Extrusion",
                   R"({"shape": "extrusion", "profile": [[0, 0.2], [0.3, 0.2], [0.3, 0], [0, 0]],
                   "profileU": [0, 0.25, 0.5, 0.75, 1], "path": [{"position": [0, 0, 0], "up": [0, 1, 0]},
                   {"position": [0, 0.5, 10], "up": [0.1, 1, 0]}, [4, 0.5, 20]],
                   "closed": true, "smooth": true, "caps": true})",
                   buildExtrusion(kerb())},
        SameAsCase{"Terrain",
                   R"({"shape": "terrain", "tile": [2, -3], "tileSize": 32, "resolution": 8,
                   "uvSize": 4, "height": {"base": 1, "amplitude": 6, "wavelength": 80, "octaves": 2, "seed": 5}})",
                   buildTerrainTile(noiseTile())}),
    [](const auto& test) { return test.param.name; });

struct PlacedCase {
  std::string name;
  std::string description;
  glm::vec3 min;
  glm::vec3 max;
};

class DescribedPlacement : public ::testing::TestWithParam<PlacedCase> {};

TEST_P(DescribedPlacement, EndsUpWhereItIsPut) {
  const PlacedCase& c = GetParam();
  const MeshData mesh = buildMesh(json::parse(c.description));
  ASSERT_TRUE(test::isWellFormed(mesh));
  const MeshBounds bounds = meshBounds(mesh);
  for (int axis = 0; axis < 3; ++axis) {
    // Rotation leaves small rounding errors, so bounds are compared within 1e-5 and not exactly.
    EXPECT_NEAR(bounds.min[axis], c.min[axis], 1e-5f) << "axis " << axis;
    EXPECT_NEAR(bounds.max[axis], c.max[axis], 1e-5f) << "axis " << axis;
  }
  // Bounds cannot show a solid turned inside out. The mirrored cone fills the same box either way,
  // but its volume would be negative if the triangles kept their old winding.
  EXPECT_GT(test::signedVolume(mesh), 0.0);
}

// TurnedAboutUp has half sizes 1, 0.5 and 2; 90 degrees about y swaps x and z, giving 2, 0.5 and
// 1. In Group the cylinder covers y from -1.5 to -0.5 and the box -0.5 to 0.5. The group's own
// position then lifts both by 1, to -0.5 and 1.5, which shows that it applies on top of each
// part's position.
INSTANTIATE_TEST_SUITE_P(
    Placements, DescribedPlacement,
    ::testing::Values(PlacedCase{"Moved",
                                 R"({"shape": "box", "position": [1, 2, 3]})",
                                 {0.5f, 1.5f, 2.5f},
                                 {1.5f, 2.5f, 3.5f}},
                      PlacedCase{"TurnedAboutUp",
                                 R"({"shape": "box", "size": [2, 1, 4], "rotation": [0, 90, 0]})",
                                 {-2, -0.5f, -1},
                                 {2, 0.5f, 1}},
                      PlacedCase{"Scaled",
                                 R"({"shape": "sphere", "radius": 1, "scale": 2})",
                                 {-2, -2, -2},
                                 {2, 2, 2}},
                      PlacedCase{"Mirrored",
                                 R"({"shape": "cone", "height": 2, "scale": [-1, 1, 1]})",
                                 {-0.5f, -1, -0.5f},
                                 {0.5f, 1, 0.5f}},
                      PlacedCase{"Group",
                                 R"({"shape": "group", "position": [0, 1, 0], "parts": [
                   {"shape": "box", "size": [2, 1, 6]},
                   {"shape": "cylinder", "radius": 0.5, "height": 2, "axis": "x", "position": [0, -1, 2]}]})",
                                 {-1, -0.5f, -3},
                                 {1, 1.5f, 3}}),
    [](const auto& test) { return test.param.name; });

TEST(DescribedMesh, ColorTintsEveryVertex) {
  const MeshData mesh = buildMesh(json::parse(R"({"shape": "group", "parts": [
      {"shape": "box", "color": [1, 0, 0]}, {"shape": "sphere", "position": [2, 0, 0]}]})"));
  // Parts are merged in order, so the box's vertices come first and its vertex count marks where
  // the sphere begins.
  const MeshData box = buildBox({});
  // Must stop the test on failure, because the loop reads colors by position index and would run
  // past a shorter list.
  ASSERT_EQ(mesh.colors.size(), mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    // One tinted part gives the whole mesh a colour list, in which the untinted sphere has to be
    // white.
    EXPECT_EQ(mesh.colors[i], i < box.positions.size() ? glm::vec4(1, 0, 0, 1) : glm::vec4(1.0f));
  }
}

struct BadCase {
  std::string name;
  std::string description;
  std::vector<std::string> mentions;  // what the message must say
};

class BadDescription : public ::testing::TestWithParam<BadCase> {};

// A box inside `groups` groups, each the only part of the one around it.
std::string nestedGroups(int groups) {
  // Wraps the text from the inside out, and returns the bare box for 0. With 9 groups the
  // innermost one lies eight parts[0] steps down, which is the path GroupsNestedTooDeep expects.
  std::string text = R"({"shape": "box"})";
  for (int i = 0; i < groups; ++i) text = R"({"shape": "group", "parts": [)" + text + "]}";
  return text;
}

TEST_P(BadDescription, IsRefusedWithAMessageNamingTheField) {
  const BadCase& c = GetParam();
  // The message is needed as well as the type, hence a try block. Other exception types, such as a
  // JSON parse error, are not caught here and fail the test.
  try {
    buildMesh(json::parse(c.description));
    FAIL() << "accepted " << c.description;
  } catch (const std::invalid_argument& error) {
    const std::string message = error.what();
    EXPECT_THAT(message, ::testing::StartsWith("mesh description"));
    // Each fragment must occur, in no particular order. Field names are listed with their
    // quotation marks, so a longer name that merely contains one does not match.
    for (const auto& part : c.mentions) EXPECT_THAT(message, ::testing::HasSubstr(part));
  }
}

// Several values are picked to slip past a careless conversion. 4294967299 is 2^32 + 3, which cut
// to 32 bits would become 3, a legal segment count. 1e300 and -1e39 fit a double but not a float.
// The InsideOutProfile points run counter-clockwise, and a profileU of 3 values meets a default
// profile of 2 points. Nested cases expect the path to the faulty part in the message.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadDescription,
    ::testing::Values(
        BadCase{"NotAnObject", R"([1, 2])", {"expected an object", "[1,2]"}},
        BadCase{"NoShape", R"({"size": [1, 1, 1]})", {"\"shape\"", "got nothing"}},
        BadCase{
            "UnknownShape", R"({"shape": "pyramid"})", {"\"shape\"", "roundedBox", "\"pyramid\""}},
        BadCase{
            "UnknownField", R"({"shape": "box", "sise": [1, 1, 1]})", {"\"sise\"", "not a field"}},
        BadCase{"WrongType",
                R"({"shape": "box", "size": "big"})",
                {"\"size\"", "3 numbers", "\"big\""}},
        BadCase{"ShortVector", R"({"shape": "box", "size": [1, 2]})", {"\"size\"", "3 numbers"}},
        BadCase{"FractionalCount",
                R"({"shape": "cylinder", "segments": 8.5})",
                {"\"segments\"", "whole number"}},
        BadCase{"BadAxis",
                R"({"shape": "cylinder", "axis": "w"})",
                {"\"axis\"", "\"x\", \"y\" or \"z\""}},
        BadCase{"BadFlag", R"({"shape": "cylinder", "caps": 1})", {"\"caps\"", "true or false"}},
        BadCase{"TooFewSegments",
                R"({"shape": "cylinder", "segments": 2})",
                {"\"segments\"", "at least 3", "got 2"}},
        BadCase{
            "NegativeRadius", R"({"shape": "sphere", "radius": -1})", {"\"radius\"", "above 0"}},
        BadCase{"TooManySegments",
                R"({"shape": "sphere", "segments": 100000000})",
                {"\"segments\"", "at most 1024"}},
        BadCase{"TooManyTerrainQuads",
                R"({"shape": "terrain", "resolution": 5000})",
                {"\"resolution\"", "at most 1024"}},
        BadCase{"ZeroSide", R"({"shape": "box", "size": [1, 0, 1]})", {"\"size\"", "above 0"}},
        BadCase{"RoundingTooLarge",
                R"({"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.8})",
                {"\"radius\"", "at most half"}},
        BadCase{"FaceUvCount",
                R"({"shape": "box", "faceUvs": [[0, 0, 1, 1]]})",
                {"\"faceUvs\"", "6 entries"}},
        BadCase{"FaceUvEntry",
                R"({"shape": "box", "faceUvs": [[0,0,1,1], [0,0,1,1], [0,0,1,1], [0,0,1,1],
                [0,0,1,1], [0, 0, "a", 1]]})",
                {"\"faceUvs[5]\"", "4 numbers"}},
        BadCase{"BadFacing",
                R"({"shape": "plane", "facing": "down"})",
                {"\"facing\"", "\"up\" or \"back\""}},
        BadCase{
            "PathPointField",
            R"({"shape": "extrusion", "path": [[0, 0, 0], {"position": [0, 0, 1], "upp": [0, 1, 0]}]})",
            {"\"path[1].upp\"", "position, up"}},
        BadCase{"PathPointType",
                R"({"shape": "extrusion", "path": [[0, 0, 0], [0, 0]]})",
                {"\"path[1]\""}},
        BadCase{"RepeatedPathPoint",
                R"({"shape": "extrusion", "path": [[0, 0, 0], [0, 0, 0]]})",
                {"\"path[1]\"", "repeats"}},
        BadCase{"OnePathPoint",
                R"({"shape": "extrusion", "path": [[0, 0, 0]]})",
                {"\"path\"", "at least 2"}},
        BadCase{
            "UpAlongPath",
            R"({"shape": "extrusion", "path": [[0, 0, 0], {"position": [0, 0, 5], "up": [0, 0, 1]}]})",
            {"\"path[1]\"", "up vector"}},
        BadCase{"InsideOutProfile",
                R"({"shape": "extrusion", "closed": true, "profile": [[0, 0], [1, 0], [1, 1]]})",
                {"\"profile\"", "clockwise"}},
        BadCase{"CapsOnOpenProfile",
                R"({"shape": "extrusion", "caps": true})",
                {"\"caps\"", "closed, convex"}},
        BadCase{"CapsOnConcaveProfile",
                R"({"shape": "extrusion", "closed": true, "caps": true,
                "profile": [[0, 1], [1, 1], [0.5, 0.5], [1, 0], [0, 0]]})",
                {"\"caps\"", "convex"}},
        BadCase{"ProfileUCount",
                R"({"shape": "extrusion", "profileU": [0, 0.5, 1]})",
                {"\"profileU\"", "(2)", "got 3"}},
        BadCase{"HeightWord",
                R"({"shape": "terrain", "height": "hilly"})",
                {"\"height\"", "noise fields"}},
        BadCase{"HeightField",
                R"({"shape": "terrain", "height": {"octaves": "many"}})",
                {"\"height.octaves\"", "whole number"}},
        BadCase{"HeightUnknown",
                R"({"shape": "terrain", "height": {"roughness": 2}})",
                {"\"height.roughness\""}},
        BadCase{"NoResolution",
                R"({"shape": "terrain", "resolution": 0})",
                {"\"resolution\"", "at least 1"}},
        BadCase{"WheelPart", R"({"shape": "wheel", "part": "spokes"})", {"\"part\"", "\"tyre\""}},
        BadCase{"RimTooLarge",
                R"({"shape": "wheel", "rimRadius": 0.6})",
                {"\"rimRadius\"", "\"radius\""}},
        BadCase{
            "BadColour", R"({"shape": "box", "color": [1, 0]})", {"\"color\"", "3 or 4 numbers"}},
        BadCase{
            "BadRotation", R"({"shape": "box", "rotation": 90})", {"\"rotation\"", "3 numbers"}},
        BadCase{"GroupWithoutParts", R"({"shape": "group"})", {"\"parts\"", "missing"}},
        BadCase{"CountBeyondWholeNumbers",
                R"({"shape": "cylinder", "segments": 4294967299})",
                {"\"segments\"", "whole number"}},
        BadCase{"RadiusBeyondFloats",
                R"({"shape": "sphere", "radius": 1e300})",
                {"\"radius\"", "a number"}},
        BadCase{"SizeBeyondFloats",
                R"({"shape": "box", "size": [1, -1e39, 1]})",
                {"\"size\"", "3 numbers"}},
        BadCase{"GroupsNestedTooDeep",
                nestedGroups(9),
                {"parts[0].parts[0].parts[0].parts[0].parts[0].parts[0].parts[0].parts[0].parts",
                 "nests groups deeper than 8 levels"}},
        BadCase{
            "NestedField",
            R"({"shape": "group", "parts": [{"shape": "box"}, {"shape": "sphere", "radius": "big"}]})",
            {"\"parts[1].radius\"", "a number"}},
        BadCase{
            "NestedValue",
            R"({"shape": "group", "parts": [{"shape": "group", "parts": [{"shape": "box", "size": [1, -1, 1]}]}]})",
            {"parts[0].parts[0]", "\"size\"", "above 0"}},
        BadCase{"NestedShape",
                R"({"shape": "group", "parts": [{"shape": 3}]})",
                {"\"parts[0].shape\"", "3"}}),
    [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace lh
