#include "platform/traffic/TrafficCarModels.h"

#include "platform/content/ObjectReader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

#include <glm/vec3.hpp>

namespace lh {
namespace {

using json = nlohmann::json;

json vec(glm::vec3 v) { return json::array({v.x, v.y, v.z}); }
json rgba(glm::vec4 c) { return json::array({c.r, c.g, c.b, c.a}); }

const glm::vec4 kPaint{1.0f, 1.0f, 1.0f, 1.0f};  // tinted by the paint material
const glm::vec4 kGlass{0.06f, 0.08f, 0.1f, 1.0f};
const glm::vec4 kTrim{0.12f, 0.12f, 0.13f, 1.0f};
const glm::vec4 kLamp{0.95f, 0.95f, 0.88f, 1.0f};
const glm::vec4 kTailLens{0.7f, 0.05f, 0.04f, 1.0f};

json box(glm::vec3 size, glm::vec3 position, glm::vec4 color) {
  return {
      {"shape", "box"}, {"size", vec(size)}, {"position", vec(position)}, {"color", rgba(color)}};
}

json rounded(glm::vec3 size, glm::vec3 position, float radius, glm::vec4 color) {
  return {{"shape", "roundedBox"}, {"size", vec(size)}, {"position", vec(position)},
          {"radius", radius},      {"segments", 2},     {"color", rgba(color)}};
}

json group(json parts) { return {{"shape", "group"}, {"parts", std::move(parts)}}; }

json renderer(json mesh, json material, bool shadows = true) {
  return {{"component", "MeshRenderer"},
          {"mesh", std::move(mesh)},
          {"sharedMaterials", json::array({std::move(material)})},
          {"castShadows", shadows}};
}

json plainMaterial() {
  return {{"shader", "Standard"},
          {"colors", {{"_Color", {1.0, 1.0, 1.0, 1.0}}}},
          {"floats", {{"_Glossiness", 0.3}}}};
}

json glowMaterial(glm::vec4 color) {
  return {{"shader", "Unlit"}, {"colors", {{"_Color", rgba(color)}}}, {"transparent", true}};
}

json object(const std::string& name, json components = json::array(), json children = json::array(),
            glm::vec3 position = glm::vec3(0.0f)) {
  return {{"name", name},
          {"transform", {{"position", vec(position)}}},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

// The measures one model is laid out from.
struct Shape {
  float length, width, height, frontAxle, rearAxle, wheelRadius, lampHeight;
  float mass;
};

json wheelObject(const std::string& name, glm::vec3 at, float radius, float width) {
  const json mesh = {
      {"shape", "wheel"}, {"radius", radius}, {"width", width}, {"rimRadius", radius * 0.62f},
      {"treadBlocks", 0}, {"segments", 14},   {"spokes", 5},    {"hubRadius", radius * 0.18f}};
  return object(name, json::array({renderer(mesh, plainMaterial())}), json::array(), at);
}

json wheels(const Shape& s) {
  const float x = 0.5f * s.width - 0.14f;
  const float w = s.wheelRadius * 0.65f;
  json list = json::array();
  for (const auto& [name, at] : {std::pair{"FL", glm::vec3(-x, s.wheelRadius, s.frontAxle)},
                                 std::pair{"FR", glm::vec3(x, s.wheelRadius, s.frontAxle)},
                                 std::pair{"RL", glm::vec3(-x, s.wheelRadius, s.rearAxle)},
                                 std::pair{"RR", glm::vec3(x, s.wheelRadius, s.rearAxle)}}) {
    list.push_back(wheelObject(name, at, s.wheelRadius, w));
  }
  return object("Wheels", json::array(), list);
}

// Lamp glass always shown, and the glows the car switches: head and rear at night, brake while
// braking. Glows sit a few millimetres proud of the glass so they never fight it for depth.
json lights(const Shape& s, float front, float rear) {
  const float x = 0.5f * s.width - 0.28f, y = s.lampHeight;
  const glm::vec3 lamp{0.36f, 0.14f, 0.04f};
  json glass = json::array(), head = json::array(), tail = json::array();
  for (const float side : {-1.0f, 1.0f}) {
    glass.push_back(box(lamp, {side * x, y, front - 0.01f}, kLamp));
    glass.push_back(box(lamp, {side * x, y, rear + 0.01f}, kTailLens));
    head.push_back(box({lamp.x, lamp.y, 0.01f}, {side * x, y, front + 0.02f}, kPaint));
    tail.push_back(box({lamp.x, lamp.y, 0.01f}, {side * x, y, rear - 0.02f}, kPaint));
  }
  json children = json::array(
      {object("Head",
              json::array({renderer(group(head), glowMaterial({1.0f, 0.96f, 0.8f, 0.9f}), false)})),
       object("Rear", json::array({renderer(group(tail), glowMaterial({1.0f, 0.1f, 0.05f, 0.55f}),
                                            false)})),
       object("Brake", json::array({renderer(group(tail), glowMaterial({1.0f, 0.15f, 0.08f, 1.0f}),
                                             false)}))});
  for (json& child : children) child["shown"] = false;
  children.push_back(
      object("Glass", json::array({renderer(group(glass), plainMaterial(), false)})));
  return object("Lights", json::array(), children);
}

json carComponents(const Shape& s, bool isTruck, json extra = json::object()) {
  json car = {{"component", "TrafficCar"},   {"isTruck", isTruck},
              {"length", s.length},          {"width", s.width},
              {"frontAxle", s.frontAxle},    {"rearAxle", s.rearAxle},
              {"wheelRadius", s.wheelRadius}};
  car.update(extra);
  return json::array({{{"component", "Rigidbody"}, {"mass", s.mass}, {"isKinematic", true}},
                      car,
                      {{"component", "TrafficDriver"}},
                      {{"component", "TrafficNavigation"}}});
}

json sensor(const Shape& s) {
  const json collider = {{"component", "BoxCollider"},
                         {"center", vec({0.0f, 0.5f * s.height + 0.1f, 0.0f})},
                         {"size", vec({s.width, s.height - 0.2f, s.length})}};
  return object("Player Sensor", json::array({collider}));
}

// A car body: the lower body and bonnet painted, a glass house with a painted roof.
json carBody(const Shape& s, float houseLength, float houseShift, float houseHeight) {
  const float sill = s.wheelRadius * 0.7f;
  const float waist = s.height - houseHeight;
  json parts = json::array(
      {rounded({s.width, waist - sill, s.length}, {0, 0.5f * (waist + sill), 0}, 0.16f, kPaint),
       rounded({s.width - 0.14f, houseHeight, houseLength},
               {0, waist + 0.5f * houseHeight, houseShift}, 0.12f, kGlass),
       box({s.width - 0.22f, 0.05f, houseLength - 0.3f}, {0, s.height, houseShift}, kPaint),
       box({s.width + 0.02f, 0.16f, 0.14f}, {0, sill + 0.1f, 0.5f * s.length - 0.05f}, kTrim),
       box({s.width + 0.02f, 0.16f, 0.14f}, {0, sill + 0.1f, -0.5f * s.length + 0.05f}, kTrim)});
  return object("Chassis", json::array({renderer(group(parts), trafficPaintMaterial(0))}));
}

json passengerCar(const std::string& name, const Shape& s, float houseLength, float houseShift) {
  json entry = object(name, carComponents(s, false));
  entry["children"] = json::array({carBody(s, houseLength, houseShift, 0.5f), sensor(s), wheels(s),
                                   lights(s, 0.5f * s.length, -0.5f * s.length)});
  return entry;
}

json van(const Shape& s) {
  json entry = object("Van", carComponents(s, false));
  const float sill = s.wheelRadius * 0.7f;
  json parts = json::array(
      {rounded({s.width, s.height - sill, s.length - 0.9f}, {0, 0.5f * (s.height + sill), -0.45f},
               0.12f, kPaint),
       rounded({s.width, 0.75f, 0.95f}, {0, sill + 0.4f, 0.5f * s.length - 0.5f}, 0.15f, kPaint),
       box({s.width - 0.1f, 0.7f, 0.06f}, {0, s.height - 0.6f, 0.5f * s.length - 0.88f}, kGlass),
       box({s.width + 0.02f, 0.16f, 0.14f}, {0, sill + 0.1f, 0.5f * s.length - 0.05f}, kTrim)});
  entry["children"] = json::array(
      {object("Chassis", json::array({renderer(group(parts), trafficPaintMaterial(0))})), sensor(s),
       wheels(s), lights(s, 0.5f * s.length, -0.5f * s.length)});
  return entry;
}

// A semi-trailer hanging on the king pin at its origin, reaching back `length` metres.
json semiTrailer(float length, float axle) {
  const float floor = 1.25f, height = 2.7f;
  json body = json::array(
      {box({2.5f, height, length}, {0, floor + 0.5f * height, 1.0f - 0.5f * length}, kPaint),
       box({2.3f, 0.25f, length - 1.0f}, {0, floor - 0.15f, 0.5f - 0.5f * length}, kTrim)});
  json lamps = json::array();
  json wheelList = json::array();
  for (int i = 0; i < 3; ++i) {
    const float z = -axle + 1.3f * static_cast<float>(1 - i);
    for (const float side : {-1.0f, 1.0f}) {
      const std::string name = std::string(side < 0 ? "L" : "R") + std::to_string(i + 1);
      wheelList.push_back(wheelObject(name, {side * 1.0f, 0.5f, z}, 0.5f, 0.45f));
    }
  }
  const json chassis = object(
      "Chassis", json::array({renderer(group(body), plainMaterial())}),
      json::array({object(
          "Frame", json::array({renderer(box({0.3f, 0.3f, 0.3f}, {0, floor - 0.3f, 0.6f}, kTrim),
                                         plainMaterial())}))}));
  return object("Trailer", json::array(),
                json::array({chassis, object("Wheels", json::array(), wheelList)}));
}

json lorry() {
  const Shape s{6.0f, 2.5f, 3.7f, 1.9f, -1.8f, 0.52f, 0.95f, 9000.0f};
  constexpr float kHitch = -1.6f, kTrailerAxle = 8.2f, kTrailerLength = 13.6f;
  json entry = object("Lorry", carComponents(s, true,
                                             {{"hitch", kHitch},
                                              {"trailerAxle", kTrailerAxle},
                                              {"trailerLength", kTrailerLength - 1.0f}}));
  json parts = json::array(
      {rounded({2.45f, 2.55f, 2.25f}, {0, 1.0f + 1.275f, 0.5f * s.length - 1.125f}, 0.2f, kPaint),
       box({2.3f, 0.9f, 0.06f}, {0, 2.75f, 0.5f * s.length - 0.01f}, kGlass),
       box({1.0f, 0.3f, s.length - 1.0f}, {0, 0.85f, -0.5f}, kTrim),
       box({2.5f, 0.3f, 0.3f}, {0, 0.75f, 0.5f * s.length - 0.1f}, kTrim)});
  // The trailer's box stands straight behind the tractor in the physics: roads bend gently, and
  // one compound body is far cheaper than a second body and a joint per lorry.
  const float trailerMiddle = kHitch + 1.0f - 0.5f * kTrailerLength;
  const json trailerBox =
      object("Trailer Collider", json::array({{{"component", "BoxCollider"},
                                               {"center", vec({0, 2.6f, trailerMiddle})},
                                               {"size", vec({2.5f, 2.9f, kTrailerLength})}}}));
  Shape lampShape = s;
  lampShape.lampHeight = 0.9f;
  entry["children"] = json::array(
      {object("Chassis", json::array({renderer(group(parts), trafficPaintMaterial(0))})), sensor(s),
       trailerBox, wheels(s),
       lights(lampShape, 0.5f * s.length, trailerMiddle - 0.5f * kTrailerLength),
       semiTrailer(kTrailerLength, kTrailerAxle)});
  return entry;
}

}  // namespace

std::vector<TrafficKind> trafficKinds() {
  const Shape hatch{4.1f, 1.78f, 1.48f, 1.28f, -1.25f, 0.31f, 0.72f, 1250.0f};
  const Shape saloon{4.75f, 1.84f, 1.45f, 1.5f, -1.35f, 0.33f, 0.72f, 1550.0f};
  const Shape vanShape{5.3f, 2.0f, 2.45f, 1.75f, -1.65f, 0.36f, 0.85f, 2600.0f};
  return {{"Hatchback", 3.0f, passengerCar("Hatchback", hatch, 2.3f, -0.35f)},
          {"Saloon", 3.0f, passengerCar("Saloon", saloon, 2.5f, -0.25f)},
          {"Van", 1.5f, van(vanShape)},
          {"Lorry", 1.5f, lorry()}};
}

std::vector<glm::vec4> trafficPaints() {
  return {{0.92f, 0.92f, 0.9f, 1},  {0.62f, 0.64f, 0.66f, 1}, {0.06f, 0.06f, 0.07f, 1},
          {0.08f, 0.16f, 0.42f, 1}, {0.62f, 0.06f, 0.05f, 1}, {0.1f, 0.3f, 0.16f, 1},
          {0.78f, 0.66f, 0.42f, 1}, {0.3f, 0.4f, 0.5f, 1}};
}

json trafficPaintMaterial(std::size_t index) {
  const std::vector<glm::vec4> paints = trafficPaints();
  return {{"shader", "Standard"},
          {"colors", {{"_Color", rgba(paints[index % paints.size()])}}},
          {"floats", {{"_Glossiness", 0.6}, {"_Metallic", 0.2}}}};
}

std::unique_ptr<GameObject> buildTrafficTemplate(const TrafficKind& kind) {
  ObjectReader reader(
      "traffic model " + kind.name, [](const std::string& path) -> const GameObject& {
        throw ContentError("traffic models", path, "the models instance no resources");
      });
  std::unique_ptr<GameObject> root = reader.build(kind.entry, kind.name);
  reader.resolveReferences(*root);
  return root;
}

}  // namespace lh
