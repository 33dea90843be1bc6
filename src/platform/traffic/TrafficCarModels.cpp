/*
 * Describes the traffic's vehicles as JSON entries in code and builds a detached template from one
 * of them through the content reader. Small helpers give the JSON for parts, materials and
 * objects. The builders of the car, the van and the lorry lay out a Model from a Shape of
 * measures, let lamps() add its glass to it, and hand it to kind(). From that one Model kind()
 * makes both the template with its wheels apart and a merged mesh per paint. So lamps() has to run
 * before kind(), or the glass would be absent from both.
 */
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
glm::vec4 colorOf(const json& c) { return {c[0], c[1], c[2], c[3]}; }

const glm::vec4 kPaint{1.0f, 1.0f, 1.0f, 1.0f};  // the paint itself; the others are tinted by it
const glm::vec4 kGlass{0.06f, 0.08f, 0.1f, 1.0f};
const glm::vec4 kTrim{0.12f, 0.12f, 0.13f, 1.0f};
const glm::vec4 kLamp{0.95f, 0.95f, 0.88f, 1.0f};
const glm::vec4 kTailLens{0.7f, 0.05f, 0.04f, 1.0f};
const glm::vec4 kHeadGlow{1.0f, 0.96f, 0.8f, 0.9f};
const glm::vec4 kTailGlow{1.0f, 0.1f, 0.05f, 0.55f};
const glm::vec4 kBrakeGlow{1.0f, 0.15f, 0.08f, 1.0f};

json box(glm::vec3 size, glm::vec3 position, glm::vec4 color) {
  return {
      {"shape", "box"}, {"size", vec(size)}, {"position", vec(position)}, {"color", rgba(color)}};
}

json rounded(glm::vec3 size, glm::vec3 position, float radius, glm::vec4 color) {
  return {{"shape", "roundedBox"}, {"size", vec(size)}, {"position", vec(position)},
          {"radius", radius},      {"segments", 2},     {"color", rgba(color)}};
}

json group(json parts) { return {{"shape", "group"}, {"parts", std::move(parts)}}; }

// Takes `a` by value and appends to that copy, so the lists a caller passes stay as they were and
// can be joined again for the next paint.
json joined(json a, const json& b) {
  for (const json& part : b) a.push_back(part);
  return a;
}

json renderer(json mesh, json material, bool shadows = true) {
  return {{"component", "MeshRenderer"},
          {"mesh", std::move(mesh)},
          {"sharedMaterials", json::array({std::move(material)})},
          {"castShadows", shadows}};
}

// Everything a body shows is in its vertex colours. Cars and lorries each have their own
// material, as the quality presets dress them apart.
json bodyMaterial(bool lorry) {
  return {{"shader", "Standard"},
          {"about", lorry ? "traffic lorries" : "traffic cars"},
          {"colors", {{"_Color", {1.0, 1.0, 1.0, 1.0}}}},
          {"floats", {{"_Glossiness", 0.6}, {"_Metallic", 0.2}}}};
}

json trailerMaterial() {
  return {{"shader", "Standard"},
          {"about", "traffic trailers"},
          {"colors", {{"_Color", {1.0, 1.0, 1.0, 1.0}}}},
          {"floats", {{"_Glossiness", 0.3}}}};
}

// The colour here is plain white, so strength and tint come from the glow boxes: the tail glow's
// alpha of 0.55 against 1.0 for the brake glow is what tells the two apart.
json glowMaterial() {
  return {
      {"shader", "Unlit"}, {"colors", {{"_Color", {1.0, 1.0, 1.0, 1.0}}}}, {"transparent", true}};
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
  // Metres, with axle positions along z from the vehicle's middle and heights from the road.
  // Shapes are filled by position and all the members are floats, so a swapped pair compiles
  // without a word; keep the order when adding one.
  float length, width, height, frontAxle, rearAxle, wheelRadius, lampHeight;
  float mass;
};

struct Wheel {
  std::string name;
  // The hub, not the contact point: carWheels() sets its height to the radius so that the tread
  // just meets the road at y = 0.
  glm::vec3 at;
  float radius, width;
};

// Rim and hub scale with the radius: the lorry's 0.52 m wheel gets a rim of about 0.32 m. The mesh
// is centred on its own origin; whoever uses it supplies the place, either on the mesh or on an
// object around it.
json wheelMesh(const Wheel& w) {
  return {{"shape", "wheel"}, {"radius", w.radius},
          {"width", w.width}, {"rimRadius", w.radius * 0.62f},
          {"treadBlocks", 0}, {"segments", 14},
          {"spokes", 5},      {"hubRadius", w.radius * 0.18f}};
}

// For merged meshes: the hub position goes into the part itself, as there is no object per wheel
// to carry it.
json wheelsPlaced(const std::vector<Wheel>& wheels) {
  json parts = json::array();
  for (const Wheel& w : wheels) {
    json mesh = wheelMesh(w);
    mesh["position"] = vec(w.at);
    parts.push_back(std::move(mesh));
  }
  return parts;
}

std::vector<Wheel> carWheels(const Shape& s) {
  // Wheel centres sit 0.14 m inside the body's side. For the hatchback that is 0.89 - 0.14 = 0.75
  // m, and with a tyre 0.2 m wide the outer face ends at about 0.85 m, just under the flank.
  const float x = 0.5f * s.width - 0.14f, r = s.wheelRadius, w = r * 0.65f;
  return {{"FL", {-x, r, s.frontAxle}, r, w},
          {"FR", {x, r, s.frontAxle}, r, w},
          {"RL", {-x, r, s.rearAxle}, r, w},
          {"RR", {x, r, s.rearAxle}, r, w}};
}

// What a kind draws: the parts in its paint, the parts that keep their own colours, and the
// wheels that roll.
struct Model {
  // Glass and trim listed here are multiplied by the paint as well; only parts in `fixed`, such as
  // the lamp glass, look the same on every car.
  json painted = json::array();
  json fixed = json::array();
  std::vector<Wheel> wheels;
  bool lorry = false;
};

json inPaint(json parts, glm::vec4 paint) {
  // Multiplies channel by channel: white kPaint becomes the paint itself, while kGlass's red of
  // 0.06 under a paint of 0.92 becomes about 0.055. Each part must carry a "color" of four
  // numbers.
  for (json& part : parts) part["color"] = rgba(colorOf(part["color"]) * paint);
  return parts;
}

json stillParts(const Model& model, glm::vec4 paint) {
  return joined(inPaint(model.painted, paint), model.fixed);
}

json wheelsObject(const Model& model) {
  json list = json::array();
  for (const Wheel& w : model.wheels) {
    // The place goes on the object and the mesh stays centred on it, so turning the object rolls
    // the wheel about its own hub.
    list.push_back(object(w.name, json::array({renderer(wheelMesh(w), bodyMaterial(model.lorry))}),
                          json::array(), w.at));
  }
  return object("Wheels", json::array(), list);
}

// Lamp glass (always shown, part of the body) and the glows the car switches: head and rear
// lamps together at night, brake lamps while braking. Glows sit a few millimetres proud of the
// glass so they never fight it for depth.
json lamps(const Shape& s, float front, float rear, Model& model) {
  // `front` and `rear` are given apart from the shape because a lorry's tail lamps belong at the
  // end of its trailer, far behind the tractor that the shape measures.
  const float x = 0.5f * s.width - 0.28f, y = s.lampHeight;
  const glm::vec3 lamp{0.36f, 0.14f, 0.04f};
  const glm::vec3 glow{lamp.x, lamp.y, 0.01f};
  json night = json::array(), brake = json::array();
  for (const float side : {-1.0f, 1.0f}) {
    // The glass is 0.04 m deep, so its outer face lies 0.01 m beyond `front`. The glow, 0.01 m
    // deep and centred at 0.02 m, starts at 0.015 m and leaves a gap of 5 mm.
    model.fixed.push_back(box(lamp, {side * x, y, front - 0.01f}, kLamp));
    model.fixed.push_back(box(lamp, {side * x, y, rear + 0.01f}, kTailLens));
    night.push_back(box(glow, {side * x, y, front + 0.02f}, kHeadGlow));
    night.push_back(box(glow, {side * x, y, rear - 0.02f}, kTailGlow));
    brake.push_back(box(glow, {side * x, y, rear - 0.02f}, kBrakeGlow));
  }
  json children =
      json::array({object("Night", json::array({renderer(group(night), glowMaterial(), false)})),
                   object("Brake", json::array({renderer(group(brake), glowMaterial(), false)}))});
  // Both groups start dark. TrafficCar begins with a light state of -1, which matches no real
  // state (0 to 3), so its first showLights() call sets both groups whatever it asks for.
  for (json& child : children) child["shown"] = false;
  return object("Lights", json::array(), children);
}

json carComponents(const Shape& s, bool isTruck, json extra = json::object()) {
  json car = {{"component", "TrafficCar"}, {"isTruck", isTruck},       {"length", s.length},
              {"width", s.width},          {"frontAxle", s.frontAxle}, {"rearAxle", s.rearAxle}};
  // Only the lorry passes extras, its hitch and trailer measures. TrafficCar takes a trailerAxle
  // above zero as the sign of a trailer, so a car must not be given one.
  car.update(extra);
  // Kinematic from the start, since the car is posed along its lane; TrafficCar::crash() is what
  // switches the body to dynamic.
  return json::array({{{"component", "Rigidbody"}, {"mass", s.mass}, {"isKinematic", true}},
                      car,
                      {{"component", "TrafficDriver"}},
                      {{"component", "TrafficNavigation"}}});
}

json sensor(const Shape& s) {
  // The box keeps 0.2 m clear of the road and ends at the roof: for the hatchback, 1.48 m high,
  // the centre is at 0.84 m and the height 1.28 m, so it spans 0.2 to 1.48 m.
  const json collider = {{"component", "BoxCollider"},
                         {"center", vec({0.0f, 0.5f * s.height + 0.1f, 0.0f})},
                         {"size", vec({s.width, s.height - 0.2f, s.length})}};
  return object("Player Sensor", json::array({collider}));
}

// The kind's entry with its body in every paint; `children` come after the drawn parts.
TrafficKind kind(const std::string& name, float share, json components, const Model& model,
                 json lights, json children = json::array()) {
  TrafficKind made{name, share, object(name, std::move(components)), {}};
  // Bodies are pushed in the order of trafficPaints(), so an index into the one is an index into
  // the other.
  for (const glm::vec4& paint : trafficPaints()) {
    made.bodies.push_back(group(joined(stillParts(model, paint), wheelsPlaced(model.wheels))));
  }
  const json still = group(stillParts(model, trafficPaints().front()));
  // TrafficCar::wear() finds "Chassis" and "Wheels" by name: it puts a merged body on the first
  // and hides the second, or the wheels would be drawn twice.
  const json chassis = object("Chassis", json::array({renderer(still, bodyMaterial(model.lorry))}));
  made.entry["children"] =
      joined(json::array({chassis, wheelsObject(model), std::move(lights)}), children);
  return made;
}

// A car body: the lower body and bonnet painted, a glass house with a painted roof.
TrafficKind passengerCar(const std::string& name, float share, const Shape& s, float houseLength,
                         float houseShift) {
  // The lower body runs from the sill to the waist and the glass house takes the 0.5 m above. For
  // the hatchback the sill is 0.31 * 0.7 = 0.217 m and the waist 1.48 - 0.5 = 0.98 m. A negative
  // houseShift moves the house towards the tail.
  const float sill = s.wheelRadius * 0.7f;
  const float houseHeight = 0.5f;
  const float waist = s.height - houseHeight;
  Model model;
  model.painted = json::array(
      {rounded({s.width, waist - sill, s.length}, {0, 0.5f * (waist + sill), 0}, 0.16f, kPaint),
       rounded({s.width - 0.14f, houseHeight, houseLength},
               {0, waist + 0.5f * houseHeight, houseShift}, 0.12f, kGlass),
       box({s.width - 0.22f, 0.05f, houseLength - 0.3f}, {0, s.height, houseShift}, kPaint),
       box({s.width + 0.02f, 0.16f, 0.14f}, {0, sill + 0.1f, 0.5f * s.length - 0.05f}, kTrim),
       box({s.width + 0.02f, 0.16f, 0.14f}, {0, sill + 0.1f, -0.5f * s.length + 0.05f}, kTrim)});
  model.wheels = carWheels(s);
  json lights = lamps(s, 0.5f * s.length, -0.5f * s.length, model);
  return kind(name, share, carComponents(s, false), model, std::move(lights),
              json::array({sensor(s)}));
}

TrafficKind van(const Shape& s) {
  const float sill = s.wheelRadius * 0.7f;
  Model model;
  // The box body gives up 0.9 m at the nose to the bonnet. With a length of 5.3 m it ends at z =
  // 1.75 and the bonnet starts at 1.675, so they overlap and show no gap; the windscreen, centred
  // at 1.77, stands out of the box's front face.
  model.painted = json::array(
      {rounded({s.width, s.height - sill, s.length - 0.9f}, {0, 0.5f * (s.height + sill), -0.45f},
               0.12f, kPaint),
       rounded({s.width, 0.75f, 0.95f}, {0, sill + 0.4f, 0.5f * s.length - 0.5f}, 0.15f, kPaint),
       box({s.width - 0.1f, 0.7f, 0.06f}, {0, s.height - 0.6f, 0.5f * s.length - 0.88f}, kGlass),
       box({s.width + 0.02f, 0.16f, 0.14f}, {0, sill + 0.1f, 0.5f * s.length - 0.05f}, kTrim)});
  model.wheels = carWheels(s);
  json lights = lamps(s, 0.5f * s.length, -0.5f * s.length, model);
  return kind("Van", 1.5f, carComponents(s, false), model, std::move(lights),
              json::array({sensor(s)}));
}

// A semi-trailer hanging on the king pin at its origin, reaching back `length` metres. Its
// wheels stay in its one mesh: they are hidden under its long body.
json semiTrailer(float length, float axle) {
  const float floor = 1.25f, height = 2.7f;
  json parts = json::array(
      {box({2.5f, height, length}, {0, floor + 0.5f * height, 1.0f - 0.5f * length}, kPaint),
       box({2.3f, 0.25f, length - 1.0f}, {0, floor - 0.15f, 0.5f - 0.5f * length}, kTrim),
       box({0.3f, 0.3f, 0.3f}, {0, floor - 0.3f, 0.6f}, kTrim)});
  std::vector<Wheel> wheels;
  for (int i = 0; i < 3; ++i) {
    // Three axles 1.3 m apart with the middle one at `axle`, the point applyPose() lays on the
    // lane: for 8.2 m they stand at -6.9, -8.2 and -9.5.
    const float z = -axle + 1.3f * static_cast<float>(1 - i);
    for (const float side : {-1.0f, 1.0f}) wheels.push_back({"", {side, 0.5f, z}, 0.5f, 0.45f});
  }
  const json chassis = object(
      "Chassis",
      json::array({renderer(group(joined(parts, wheelsPlaced(wheels))), trailerMaterial())}));
  return object("Trailer", json::array(), json::array({chassis}));
}

TrafficKind lorry() {
  const Shape s{6.0f, 2.5f, 3.7f, 1.9f, -1.8f, 0.52f, 0.95f, 9000.0f};
  constexpr float kHitch = -1.6f, kTrailerAxle = 8.2f, kTrailerLength = 13.6f;
  // The length handed to TrafficCar counts from the king pin back, hence without the 1 m overhang:
  // 12.6 m. overallLength() then gives 3.0 + 1.6 + 12.6 = 17.2 m.
  const json components = carComponents(
      s, true,
      {{"hitch", kHitch}, {"trailerAxle", kTrailerAxle}, {"trailerLength", kTrailerLength - 1.0f}});
  Model model;
  model.lorry = true;
  model.painted = json::array(
      {rounded({2.45f, 2.55f, 2.25f}, {0, 1.0f + 1.275f, 0.5f * s.length - 1.125f}, 0.2f, kPaint),
       box({2.3f, 0.9f, 0.06f}, {0, 2.75f, 0.5f * s.length - 0.01f}, kGlass),
       box({1.0f, 0.3f, s.length - 1.0f}, {0, 0.85f, -0.5f}, kTrim),
       box({2.5f, 0.3f, 0.3f}, {0, 0.75f, 0.5f * s.length - 0.1f}, kTrim)});
  model.wheels = carWheels(s);
  // The trailer's box stands straight behind the tractor in the physics: roads bend gently, and
  // one compound body is far cheaper than a second body and a joint per lorry.
  const float trailerMiddle = kHitch + 1.0f - 0.5f * kTrailerLength;
  // In the tractor's frame the middle is -1.6 + 1 - 6.8 = -7.4 m, so the box spans -0.6 to -14.2,
  // the same stretch as the drawn trailer when the lorry is straight. Change it together with
  // semiTrailer().
  const json trailerBox =
      object("Trailer Collider", json::array({{{"component", "BoxCollider"},
                                               {"center", vec({0, 2.6f, trailerMiddle})},
                                               {"size", vec({2.5f, 2.9f, kTrailerLength})}}}));
  Shape lampShape = s;
  lampShape.lampHeight = 0.9f;
  json lights = lamps(lampShape, 0.5f * s.length, trailerMiddle - 0.5f * kTrailerLength, model);
  return kind("Lorry", 1.5f, components, model, std::move(lights),
              json::array({sensor(s), trailerBox, semiTrailer(kTrailerLength, kTrailerAxle)}));
}

}  // namespace

std::vector<TrafficKind> trafficKinds() {
  // Everything is laid out anew on each call, with a merged mesh for each of the eight paints in
  // all four kinds, so keep the result rather than asking again.
  const Shape hatch{4.1f, 1.78f, 1.48f, 1.28f, -1.25f, 0.31f, 0.72f, 1250.0f};
  const Shape saloon{4.75f, 1.84f, 1.45f, 1.5f, -1.35f, 0.33f, 0.72f, 1550.0f};
  const Shape vanShape{5.3f, 2.0f, 2.45f, 1.75f, -1.65f, 0.36f, 0.85f, 2600.0f};
  return {passengerCar("Hatchback", 3.0f, hatch, 2.3f, -0.35f),
          passengerCar("Saloon", 3.0f, saloon, 2.5f, -0.25f), van(vanShape), lorry()};
}

std::vector<glm::vec4> trafficPaints() {
  // The first paint is the one the templates wear. A paint added here gives every kind another
  // body; keep its alpha at 1, as it is multiplied into the parts.
  return {{0.92f, 0.92f, 0.9f, 1},  {0.62f, 0.64f, 0.66f, 1}, {0.06f, 0.06f, 0.07f, 1},
          {0.08f, 0.16f, 0.42f, 1}, {0.62f, 0.06f, 0.05f, 1}, {0.1f, 0.3f, 0.16f, 1},
          {0.78f, 0.66f, 0.42f, 1}, {0.3f, 0.4f, 0.5f, 1}};
}

std::unique_ptr<GameObject> buildTrafficTemplate(const TrafficKind& kind) {
  ObjectReader reader(
      "traffic model " + kind.name, [](const std::string& path) -> const GameObject& {
        // The entries carry their meshes and materials inline, so a request for a resource can
        // only be a mistake in an entry and stops the build with an error.
        throw ContentError("traffic models", path, "the models instance no resources");
      });
  std::unique_ptr<GameObject> root = reader.build(kind.entry, kind.name);
  reader.resolveReferences(*root);
  return root;
}

}  // namespace lh
