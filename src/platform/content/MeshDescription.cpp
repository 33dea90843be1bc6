/*
 * Turns a JSON description into a mesh by filling a shape's definition struct and handing it to
 * that shape's builder. describe wraps the object in a Fields reader, takes the shape name, colour
 * and placement from it, then lets buildShape pick the function that reads the remaining fields.
 * Fields left out keep the struct's defaults, and a final check refuses names that were not read,
 * so the shared fields have to be read before the shape function runs. A group calls describe
 * again for its parts and merges the results. The value readers throw Unexpected with a relative
 * location, which Fields turns into std::invalid_argument with the full path.
 */
#include "platform/content/MeshDescription.h"

#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace lh {
namespace {

using nlohmann::json;

// Thrown by the value readers; `inner` locates the bad part inside the field ("[2].up").
struct Unexpected {
  std::string inner;
  std::string expected;
};

// Keeps error messages short: a dump of 61 characters or more is cut to 57 plus three dots, so the
// result stays within 60.
std::string shown(const json& value) {
  std::string text = value.dump();
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// Groups of groups are rare; deeper than this is a mistake, refused before recursing into it.
constexpr int maxGroupDepth = 8;

// Whole numbers are accepted too. The comparison is written as a negated <= so that a NaN, which
// compares false, is refused along with values that are too large.
void parse(const json& j, float& out) {
  // A double beyond float range would become an infinity in the mesh.
  if (!j.is_number() || !(std::abs(j.get<double>()) <= std::numeric_limits<float>::max()))
    throw Unexpected{"", "a number"};
  out = j.get<float>();
}

// A value written as 5.0 is stored as floating point and refused here. Unsigned values are tested
// first, as std::uint64_t, because reading a huge one as std::int64_t could wrap to a negative
// number that seems to fit.
void parse(const json& j, int& out) {
  const bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                        : j.is_number_integer() &&
                              j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                              j.get<std::int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw Unexpected{"", "a whole number"};
  out = j.get<int>();
}

void parse(const json& j, bool& out) {
  if (!j.is_boolean()) throw Unexpected{"", "true or false"};
  out = j.get<bool>();
}

// Reads exactly N components. A bad component is reported as a fault of the whole array, so [1,
// "a", 3] gives "an array of 3 numbers" rather than the position of the "a". On failure out may
// already hold the earlier components.
template <typename Vector, int N = Vector::length()>
void parseVector(const json& j, Vector& out, const char* what) {
  if (!j.is_array() || j.size() != N) throw Unexpected{"", std::string("an array of ") + what};
  for (int i = 0; i < N; ++i) {
    try {
      parse(j[i], out[i]);
    } catch (const Unexpected&) {
      throw Unexpected{"", std::string("an array of ") + what};
    }
  }
}

void parse(const json& j, glm::vec2& out) { parseVector(j, out, "2 numbers"); }
void parse(const json& j, glm::vec3& out) { parseVector(j, out, "3 numbers"); }
void parse(const json& j, glm::ivec2& out) {
  if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer()) {
    out = {j[0].get<int>(), j[1].get<int>()};
    return;
  }
  throw Unexpected{"", "an array of 2 whole numbers"};
}

// Three numbers get alpha 1, so [1, 0, 0] reads as (1, 0, 0, 1); other lengths fall through to the
// four-component reader, which accepts only 4.
void parse(const json& j, glm::vec4& out) {
  // Colours may leave out alpha.
  if (j.is_array() && j.size() == 3) {
    glm::vec3 rgb;
    parseVector(j, rgb, "3 or 4 numbers");
    out = glm::vec4(rgb, 1.0f);
    return;
  }
  parseVector(j, out, "3 or 4 numbers");
}

void parse(const json& j, Axis& out) {
  // A value that is not a string becomes an empty name, which matches no axis and so ends in the
  // same error as a misspelt one.
  const std::string name = j.is_string() ? j.get<std::string>() : "";
  if (name == "x")
    out = Axis::X;
  else if (name == "y")
    out = Axis::Y;
  else if (name == "z")
    out = Axis::Z;
  else
    throw Unexpected{"", "\"x\", \"y\" or \"z\""};
}

void parse(const json& j, PlaneFacing& out) {
  const std::string name = j.is_string() ? j.get<std::string>() : "";
  if (name == "up")
    out = PlaneFacing::Up;
  else if (name == "back")
    out = PlaneFacing::Back;
  else
    throw Unexpected{"", "\"up\" or \"back\""};
}

void parse(const json& j, UvRect& out) {
  glm::vec4 rect;
  // Calls parseVector directly because the vec4 overload would accept three numbers and fill in
  // the last as 1.
  parseVector(j, rect, "4 numbers (u0, v0, u1, v1)");
  out = {{rect.x, rect.y}, {rect.z, rect.w}};
}

// A plain array sets the position and leaves up at its default. The object form may give either
// key or both, and a key left out keeps its default as well.
void parse(const json& j, PathPoint& out) {
  if (j.is_array()) return parse(j, out.position);
  if (!j.is_object())
    throw Unexpected{"", "[x, y, z] or {\"position\": [x, y, z], \"up\": [x, y, z]}"};
  for (const auto& [key, value] : j.items()) {
    glm::vec3* target = key == "position" ? &out.position : key == "up" ? &out.up : nullptr;
    if (target == nullptr) throw Unexpected{"." + key, "no such field (position, up)"};
    try {
      parse(value, *target);
    } catch (Unexpected& bad) {
      // Puts the key in front of the inner location, so the caller can add its own part before it.
      throw Unexpected{"." + key + bad.inner, bad.expected};
    }
  }
}

// fixedSize 0 accepts any length, including an empty array, which empties the list. The element
// overloads of parse must be declared above this template, since the call inside would not find
// later ones in the unnamed namespace.
template <typename T>
void parseList(const json& j, T& out, std::size_t fixedSize) {
  if (!j.is_array() || (fixedSize != 0 && j.size() != fixedSize)) {
    throw Unexpected{
        "", fixedSize != 0 ? "an array of " + std::to_string(fixedSize) + " entries" : "an array"};
  }
  // Only containers that can resize are fitted to the input; a std::array keeps its size, so its
  // caller has to pass that size as fixedSize for the indexing below to stay in range.
  if constexpr (requires { out.resize(0); }) out.resize(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    try {
      parse(j[i], out[i]);
    } catch (Unexpected& bad) {
      // Locations grow outward as the exception climbs: ".up" from a path point becomes "[2].up"
      // here, and Fields::read completes it to "path[2].up".
      throw Unexpected{"[" + std::to_string(i) + "]" + bad.inner, bad.expected};
    }
  }
}

void parse(const json& j, std::array<UvRect, 6>& out) { parseList(j, out, 6); }
void parse(const json& j, std::vector<glm::vec2>& out) { parseList(j, out, 0); }
void parse(const json& j, std::vector<float>& out) { parseList(j, out, 0); }
void parse(const json& j, std::vector<PathPoint>& out) { parseList(j, out, 0); }

// The fields of one description object; remembers which were read so the rest can be refused.
class Fields {
 public:
  // Keeps a reference to the object, not a copy, so the JSON must outlive this reader.
  Fields(const json& object, std::string where) : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) fail("", "expected an object, got " + shown(object_));
  }

  // Does not mark the field as read, so a field that is only tested with has is still refused by
  // finish.
  bool has(const char* name) const { return object_.contains(name); }
  // Marks the field as read and returns it unparsed. The field must exist, because at throws a
  // JSON exception for a missing name; callers test has first.
  const json& raw(const char* name) {
    used_.insert(name);
    return object_.at(name);
  }

  template <typename T>
  void read(const char* name, T& value) {
    // A missing field leaves value untouched, which is how the defaults of the definition structs
    // survive.
    if (!has(name)) return;
    try {
      parse(raw(name), value);
    } catch (Unexpected& bad) {
      fail(name + bad.inner, "expected " + bad.expected + ", got " + shown(object_.at(name)));
    }
  }

  // Has to run after the last read, since a known field that has not been read yet would be
  // refused as unknown. The shape functions call it before building, so a misspelt name is
  // reported ahead of a builder's complaint about values.
  void finish() const {
    for (const auto& [key, value] : object_.items()) {
      if (!used_.count(key)) fail(key, "is not a field of this shape");
    }
  }

  std::string path(const std::string& field) const {
    return where_.empty() ? field : where_ + "." + field;
  }

  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    const std::string location = path(field);
    // The location is empty only for the top-level object itself, and the message then leaves out
    // the field part.
    throw std::invalid_argument("mesh description: " +
                                (location.empty() ? what : "field \"" + location + "\" " + what));
  }

 private:
  const json& object_;
  std::string where_;
  std::set<std::string> used_;
};

MeshData describe(const json& description, const std::string& where, int depth);

// The pattern the other shape functions follow: start from the struct's defaults, overwrite what
// the description gives, refuse leftovers, then build.
MeshData box(Fields& f) {
  BoxDef def;
  f.read("size", def.size);
  f.read("faceUvs", def.faceUvs);
  f.finish();
  return buildBox(def);
}

MeshData roundedBox(Fields& f) {
  RoundedBoxDef def;
  f.read("size", def.size);
  f.read("radius", def.radius);
  f.read("segments", def.segments);
  f.finish();
  return buildRoundedBox(def);
}

MeshData cylinder(Fields& f) {
  CylinderDef def;
  f.read("radius", def.radius);
  f.read("height", def.height);
  f.read("segments", def.segments);
  f.read("caps", def.caps);
  f.read("axis", def.axis);
  f.finish();
  return buildCylinder(def);
}

MeshData cone(Fields& f) {
  ConeDef def;
  f.read("bottomRadius", def.bottomRadius);
  f.read("topRadius", def.topRadius);
  f.read("height", def.height);
  f.read("segments", def.segments);
  f.read("caps", def.caps);
  f.read("axis", def.axis);
  f.finish();
  return buildCone(def);
}

MeshData sphere(Fields& f) {
  SphereDef def;
  f.read("radius", def.radius);
  f.read("segments", def.segments);
  f.read("rings", def.rings);
  f.finish();
  return buildSphere(def);
}

MeshData wheel(Fields& f) {
  WheelDef def;
  f.read("radius", def.radius);
  f.read("width", def.width);
  f.read("rimRadius", def.rimRadius);
  f.read("shoulder", def.shoulder);
  f.read("treadDepth", def.treadDepth);
  f.read("treadBlocks", def.treadBlocks);
  f.read("segments", def.segments);
  f.read("spokes", def.spokes);
  f.read("hubRadius", def.hubRadius);
  f.read("tyreColor", def.tyreColor);
  f.read("rimColor", def.rimColor);
  std::string part = "both";
  if (f.has("part")) {
    const json& value = f.raw("part");
    // A value of another type becomes an empty string and fails the test below with the same
    // message as an unknown name.
    part = value.is_string() ? value.get<std::string>() : "";
    if (part != "both" && part != "tyre" && part != "rim") {
      f.fail("part", "expected \"both\", \"tyre\" or \"rim\", got " + shown(value));
    }
  }
  f.finish();
  if (part == "both") return buildWheel(def);
  WheelParts parts = buildWheelParts(def);
  // The moves are needed because parts.tyre and parts.rim are members, which the conditional
  // expression would otherwise copy.
  return part == "tyre" ? std::move(parts.tyre) : std::move(parts.rim);
}

// Serves both "plane" and "quad". The caller's facing is only a default, so a "facing" field in
// the description still overrides it.
MeshData plane(Fields& f, PlaneFacing facing) {
  PlaneDef def;
  def.facing = facing;
  f.read("size", def.size);
  f.read("subdivisions", def.subdivisions);
  f.read("facing", def.facing);
  f.finish();
  return buildPlane(def);
}

MeshData extrusion(Fields& f) {
  ExtrusionDef def;
  f.read("profile", def.profile);
  f.read("profileU", def.profileU);
  f.read("path", def.path);
  f.read("closed", def.closed);
  f.read("smooth", def.smooth);
  f.read("caps", def.caps);
  f.finish();
  return buildExtrusion(def);
}

// The caller must have checked that "height" exists. Both forms end up as a function of two
// coordinates, so the terrain builder need not know which was used.
HeightFunction terrainHeight(Fields& f) {
  const json& value = f.raw("height");
  if (value.is_number()) {
    float level = 0;
    f.read("height", level);
    // Captured by value because the function outlives this local variable.
    return [level](float, float) { return level; };
  }
  if (!value.is_object())
    f.fail("height", "expected a number or an object of noise fields, got " + shown(value));
  // The nested object gets its own reader, so its unknown fields are refused separately and errors
  // read like "height.octaves".
  Fields noise(value, f.path("height"));
  NoiseHeightDef def;
  noise.read("base", def.base);
  noise.read("amplitude", def.amplitude);
  noise.read("wavelength", def.wavelength);
  noise.read("octaves", def.octaves);
  noise.read("seed", def.seed);
  noise.finish();
  return makeNoiseHeight(def);
}

MeshData terrain(Fields& f) {
  TerrainTileDef def;
  f.read("tile", def.tile);
  f.read("tileSize", def.tileSize);
  f.read("resolution", def.resolution);
  f.read("uvSize", def.uvSize);
  if (f.has("height")) def.height = terrainHeight(f);
  f.finish();
  return buildTerrainTile(def);
}

MeshData group(Fields& f, int depth) {
  // The outermost group has depth 0, so depths 0 to 7 pass: eight groups inside one another are
  // accepted and a ninth is refused.
  if (depth >= maxGroupDepth)
    f.fail("parts", "nests groups deeper than " + std::to_string(maxGroupDepth) + " levels");
  if (!f.has("parts")) f.fail("parts", "is missing: a group needs an array of part descriptions");
  const json& parts = f.raw("parts");
  if (!parts.is_array())
    f.fail("parts", "expected an array of part descriptions, got " + shown(parts));
  // Checked before the parts are built, so a misspelt field of the group itself is reported first.
  // An empty array of parts gives an empty mesh.
  f.finish();
  MeshData merged;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Each part comes back with its own placement applied. The group's placement is applied later
    // to the merged mesh, so nested placements add up from the inside out.
    appendMesh(merged, describe(parts[i], f.path("parts[" + std::to_string(i) + "]"), depth + 1));
  }
  return merged;
}

MeshData buildShape(Fields& f, const std::string& shape, int depth) {
  if (shape == "box") return box(f);
  if (shape == "roundedBox") return roundedBox(f);
  if (shape == "cylinder") return cylinder(f);
  if (shape == "cone") return cone(f);
  if (shape == "sphere") return sphere(f);
  if (shape == "wheel") return wheel(f);
  if (shape == "plane") return plane(f, PlaneFacing::Up);
  if (shape == "quad") return plane(f, PlaneFacing::Back);
  if (shape == "extrusion") return extrusion(f);
  if (shape == "terrain") return terrain(f);
  if (shape == "group") return group(f, depth);
  // fail does not return, so no return value is needed after it.
  f.fail("shape",
         "expected one of box, roundedBox, cylinder, cone, sphere, wheel, plane, quad, "
         "extrusion, terrain, group, got \"" +
             shape + "\"");
}

// Reads position, rotation (Euler degrees: yaw about up, then pitch, then roll) and scale.
glm::mat4 placement(Fields& f) {
  glm::vec3 position(0.0f), rotation(0.0f), scale(1.0f);
  f.read("position", position);
  f.read("rotation", rotation);
  // A single number scales all three axes. It is handled apart because the vec3 reader accepts
  // only an array.
  if (f.has("scale") && f.raw("scale").is_number()) {
    float uniform = 1;
    f.read("scale", uniform);
    scale = glm::vec3(uniform);
  } else {
    f.read("scale", scale);
  }
  const glm::vec3 radians = glm::radians(rotation);
  // Quaternion products act from right to left on a point: the roll about z comes first, then the
  // pitch about x, then the yaw about y. Changing the order changes the result as soon as two
  // angles are non-zero.
  const glm::quat turn = glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) *
                         glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
  // Scale acts first, then rotation, then translation. With scale 2, yaw 90 and position (0, 0,
  // 5), the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (0, 0, 3).
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1.0f), scale);
}

// `depth` counts the groups this description sits in.
MeshData describe(const json& description, const std::string& where, int depth) {
  Fields f(description, where);
  if (!f.has("shape") || !f.raw("shape").is_string()) {
    f.fail("shape", "expected the name of a shape, got " +
                        (f.has("shape") ? shown(f.raw("shape")) : std::string("nothing")));
  }
  const std::string shape = f.raw("shape").get<std::string>();
  glm::vec4 color(1.0f);
  const bool tinted = f.has("color");
  f.read("color", color);
  // Colour and placement are read before buildShape because the shape function calls finish on
  // this same reader, which would refuse them as unknown.
  const glm::mat4 place = placement(f);
  MeshData shaped;
  try {
    shaped = buildShape(f, shape, depth);
  } catch (const std::invalid_argument& error) {
    const std::string message = error.what();
    // Messages with this prefix already carry a path, either from Fields or from a nested
    // describe. Passing them on unchanged keeps each enclosing group from adding another prefix.
    if (message.rfind("mesh description", 0) == 0) throw;
    // The builders name the member; add where in the description it sits.
    throw std::invalid_argument("mesh description" + (where.empty() ? "" : " " + where) + ": " +
                                message);
  }
  // Replaces colours instead of multiplying them, so a colour on a group overrides those of its
  // parts, and one on a wheel overrides its tyre and rim colours.
  if (tinted) shaped.colors.assign(shaped.positions.size(), color);
  // With the placement fields left out the matrix is exactly the identity, and the mesh is
  // returned without the copy that appendMesh would make.
  if (place == glm::mat4(1.0f)) return shaped;
  MeshData placed;
  appendMesh(placed, shaped, place);
  return placed;
}

}  // namespace

MeshData buildMesh(const nlohmann::json& description) { return describe(description, "", 0); }

}  // namespace lh
