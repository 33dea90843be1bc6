/*
 * Turns C++ values into the ordered JSON that content entries and mesh descriptions are written
 * as. Numbers pass through the rounding helpers, bare shapes are placed and tinted as a Part, and
 * group joins parts into one description that Entry::mesh wraps in a renderer. An Entry gathers
 * its own fields, components and children separately, and json() puts them together. A child is
 * turned to JSON the moment it is added, so finish it before handing it to its parent.
 */
#include "truck/models/ModelJson.h"

#include <cmath>

namespace lh::truck {

// A step below 1 should divide 1 evenly: 0.4 would give 2.5 steps per unit, rounded to 3, and so a
// grid of thirds.
double rounded(double value, double step) {
  // Divide by the whole number of steps per unit so 1.95 stays 1.95 and not 1.9500000000000002.
  const double perUnit = std::round(1.0 / step);
  // Steps of 1 and more need their own branch: a step of 5 makes perUnit round to 0, and the other
  // branch would divide by it.
  const double r =
      step >= 1.0 ? std::round(value / step) * step : std::round(value * perUnit) / perUnit;
  // Keeps -0 out of the files.
  return r == 0.0 ? 0.0 : r;
}

Json vec(glm::vec3 v) {
  return Json::array({rounded(v.x, 1e-4), rounded(v.y, 1e-4), rounded(v.z, 1e-4)});
}

// Three decimals are finer than an 8-bit channel: 0.16078432 is written as 0.161.
Json color(glm::vec4 c) {
  return Json::array(
      {rounded(c.r, 1e-3), rounded(c.g, 1e-3), rounded(c.b, 1e-3), rounded(c.a, 1e-3)});
}

// Written x, y, z, w, while glm's constructor takes w first. The rounded values are not normalised
// again.
Json quat(const glm::quat& q) {
  return Json::array(
      {rounded(q.x, 1e-6), rounded(q.y, 1e-6), rounded(q.z, 1e-6), rounded(q.w, 1e-6)});
}

// Fields at their default are left out. The test is on the unrounded value, so an offset of
// 0.00001 still writes a position of zeros.
Json Part::json() const {
  Json j = shape;
  if (position != glm::vec3(0)) j["position"] = vec(position);
  if (rotation != glm::vec3(0)) j["rotation"] = vec(rotation);
  if (scale != glm::vec3(1)) j["scale"] = vec(scale);
  if (tinted) j["color"] = color(tint);
  return j;
}

Json box(glm::vec3 size) { return {{"shape", "box"}, {"size", vec(size)}}; }

Json roundedBox(glm::vec3 size, float radius, int segments) {
  return {{"shape", "roundedBox"},
          {"size", vec(size)},
          {"radius", rounded(radius)},
          {"segments", segments}};
}

// The length goes under "height" whichever axis the cylinder lies along.
Json cylinder(float radius, float length, const char* axis, int segments) {
  return {{"shape", "cylinder"},
          {"radius", rounded(radius)},
          {"height", rounded(length)},
          {"segments", segments},
          {"axis", axis}};
}

Json cone(float bottomRadius, float topRadius, float length, const char* axis, int segments) {
  return {{"shape", "cone"},
          {"bottomRadius", rounded(bottomRadius)},
          {"topRadius", rounded(topRadius)},
          {"height", rounded(length)},
          {"segments", segments},
          {"axis", axis}};
}

Json sphere(float radius, int segments, int rings) {
  return {
      {"shape", "sphere"}, {"radius", rounded(radius)}, {"segments", segments}, {"rings", rings}};
}

Json plane(glm::vec2 size) {
  return {{"shape", "plane"}, {"size", Json::array({rounded(size.x), rounded(size.y)})}};
}

Json wheel(float radius, float width, float rimRadius, int spokes) {
  return {{"shape", "wheel"},
          {"radius", rounded(radius)},
          {"width", rounded(width)},
          {"rimRadius", rounded(rimRadius)},
          {"treadBlocks", 18},
          {"spokes", spokes},
          {"hubRadius", rounded(rimRadius * 0.3f)}};
}

Part boxAt(glm::vec3 size, glm::vec3 position, glm::vec4 tint, glm::vec3 rotation) {
  return Part{box(size), position, rotation, tint};
}

Part roundAt(glm::vec3 size, float radius, glm::vec3 position, glm::vec4 tint, glm::vec3 rotation) {
  return Part{roundedBox(size, radius), position, rotation, tint};
}

Part cylinderAt(float radius, float length, const char* axis, glm::vec3 position, glm::vec4 tint,
                int segments) {
  return Part{cylinder(radius, length, axis, segments), position, glm::vec3(0), tint};
}

// Starting from an explicit array keeps "parts" a list, not null, when there are no parts.
Json group(const std::vector<Part>& parts) {
  Json list = Json::array();
  for (const Part& part : parts) list.push_back(part.json());
  return {{"shape", "group"}, {"parts", list}};
}

// The body reads name_, because the parameter has already been moved from.
Entry::Entry(std::string name) : name_(std::move(name)) { entry_["name"] = name_; }

Entry& Entry::tag(const std::string& tag) {
  entry_["tag"] = tag;
  return *this;
}

Entry& Entry::layer(const std::string& layer) {
  entry_["layer"] = layer;
  return *this;
}

Entry& Entry::layer(int layer) {
  entry_["layer"] = layer;
  return *this;
}

Entry& Entry::shown(bool shown) {
  entry_["shown"] = shown;
  return *this;
}

// With all defaults nothing is written, so such a call does not clear a transform set earlier.
Entry& Entry::at(glm::vec3 position, glm::vec3 rotation, glm::vec3 scale) {
  Json transform;
  if (position != glm::vec3(0)) transform["position"] = vec(position);
  if (rotation != glm::vec3(0)) transform["rotation"] = vec(rotation);
  if (scale != glm::vec3(1)) transform["scale"] = vec(scale);
  if (!transform.empty()) entry_["transform"] = transform;
  return *this;
}

// Unlike the Euler overload, this one writes all three fields, defaults included.
Entry& Entry::at(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale) {
  entry_["transform"] = {
      {"position", vec(position)}, {"rotation", quat(rotation)}, {"scale", vec(scale)}};
  return *this;
}

Entry& Entry::about(const std::string& note) {
  entry_["about"] = note;
  return *this;
}

Entry& Entry::component(Json component) {
  components_.push_back(std::move(component));
  return *this;
}

Entry& Entry::child(const Entry& child) {
  children_.push_back(child.json());
  return *this;
}

// Adds a renderer on each call, so a second call does not replace the first.
Entry& Entry::mesh(Json description, const std::vector<std::string>& materials, bool castShadows) {
  Json renderer = componentOf("MeshRenderer");
  renderer["mesh"] = std::move(description);
  renderer["sharedMaterials"] = materials;
  if (!castShadows) renderer["castShadows"] = false;
  return component(renderer);
}

// Works on a copy, so it can be called again after more is added.
Json Entry::json() const {
  Json j = entry_;
  if (!components_.empty()) j["components"] = components_;
  if (!children_.empty()) j["children"] = children_;
  return j;
}

Json componentOf(const std::string& type) { return {{"component", type}}; }

}  // namespace lh::truck
