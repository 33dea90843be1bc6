/*
 * Turns a trailer design into the JSON tree of its resource. The design is first reduced to a
 * frame of key z positions and a width, and the builders then take design and frame together, so
 * that beams, lamps, wheels and hitch points line up without passing results to one another.
 * Wheels are built twice, as meshes and as physics colliders, and the two sets are tied by name.
 * Lamp glows are separate hidden entries laid over the lens meshes. Layers are written last, into
 * the finished JSON.
 */
#include "truck/models/TrailerModel.h"

#include <algorithm>

#include "truck/models/TruckModel.h"

namespace lh::truck {

namespace {

// Wheel radius: the models are centred at this height, so the tyres touch y 0.
constexpr float kTrailerWheel = 0.48f;
constexpr float kAxleSpacing = 1.31f;
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kDarkSteel{0.12f, 0.12f, 0.13f, 1};

// Axle 0 is the foremost; higher numbers step towards the rear, which is negative z.
float axleZ(const TrailerDesign& d, const TrailerFrame& f, int axle) {
  (void)d;
  return f.firstAxle - kAxleSpacing * float(axle);
}

// Frame beams, kingpin plate, mudguards, under-run guards and the rear bumper.
Entry runningGear(const TrailerDesign& d, const TrailerFrame& f) {
  std::vector<Part> parts;
  const float beamTop = d.deckY;
  for (float side : {-1.0f, 1.0f}) {
    // The beam is 0.3 high and centred 0.18 under the deck, so its top stays 0.03 below the deck
    // surface.
    parts.push_back(boxAt({0.14f, 0.3f, f.front - f.rear - 0.2f},
                          {side * 0.45f, beamTop - 0.18f, (f.front + f.rear) / 2}, kDarkSteel));
    parts.push_back(boxAt({0.05f, 0.15f, f.front - f.rear - 0.4f},
                          {side * (f.width / 2 - 0.05f), beamTop - 0.1f, (f.front + f.rear) / 2},
                          kDarkSteel));
    // One guard covers the whole axle group, reaching 0.6 past the first and last axle centres.
    // Its underside is at 1.02, leaving 0.06 above the tyre tops at 0.96.
    const float last = axleZ(d, f, d.axles - 1);
    parts.push_back(boxAt({0.62f, 0.04f, f.firstAxle - last + 1.2f},
                          {side * 0.92f, 2 * kTrailerWheel + 0.08f, (f.firstAxle + last) / 2},
                          kDarkSteel));
    // Side under-run rails between the landing legs and the wheels.
    const float from = f.kingpin - 2.4f, to = f.firstAxle + 0.8f;
    // On a short trailer the span is negative and no rail is made. With three axles it equals
    // length - 8.42: a 13.6 m trailer gets 5.18 m of rail, a 7 m one gets none.
    if (from > to)
      parts.push_back(boxAt({0.04f, 0.08f, from - to},
                            {side * (f.width / 2 - 0.06f), 0.7f, (from + to) / 2},
                            {0.7f, 0.7f, 0.72f, 1}));
  }
  parts.push_back(
      boxAt({1.4f, 0.06f, 1.4f}, {0, kFifthWheelHeight + 0.06f, f.kingpin}, kDarkSteel));
  parts.push_back(Part{
      cylinder(0.06f, 0.12f, "y"), {0, kFifthWheelHeight, f.kingpin}, {}, {0.5f, 0.5f, 0.52f, 1}});
  parts.push_back(
      boxAt({f.width - 0.2f, 0.14f, 0.12f}, {0, 0.62f, f.rear + 0.1f}, {0.85f, 0.85f, 0.87f, 1}));
  for (float side : {-1.0f, 1.0f})
    parts.push_back(boxAt({0.1f, 0.45f, 0.1f}, {side * 0.9f, 0.9f, f.rear + 0.12f}, kDarkSteel));
  Entry e("Frame");
  e.mesh(group(parts), {"TrailerFrame"});
  return e;
}

// The amber marker lamps along both sides; the glow of the lit lamps stands `proud` further out.
std::vector<Part> sideMarkers(const TrailerDesign& d, const TrailerFrame& f, float proud,
                              glm::vec4 tint) {
  std::vector<Part> parts;
  for (float side : {-1.0f, 1.0f}) {
    for (int i = 0; i < 4; ++i) {
      // The lamps run from 1.5 behind the front to 1.5 before the rear, in thirds: 5.3, 1.77,
      // -1.77 and -5.3 on a 13.6 m trailer.
      const float z = f.front - 1.5f - (f.front - f.rear - 3.0f) * float(i) / 3.0f;
      // The centre moves out by half of what the box grows, so the inner face stays put and the
      // whole extra thickness shows outside.
      parts.push_back(boxAt({0.03f + proud, 0.06f + proud, 0.1f + proud},
                            {side * (f.width / 2 + 0.01f + proud / 2), d.deckY - 0.1f, z}, tint));
    }
  }
  return parts;
}

Entry lamps(const TrailerDesign& d, const TrailerFrame& f) {
  std::vector<Part> parts;
  for (float side : {-1.0f, 1.0f}) {
    // Housing centre; the red lens shifts inboard from it and the amber one outboard, by
    // multiplying with side.
    const float x = side * (f.width / 2 - 0.3f);
    parts.push_back(
        boxAt({0.5f, 0.15f, 0.05f}, {x, 0.78f, f.rear + 0.03f}, {0.1f, 0.1f, 0.11f, 1}));
    parts.push_back(
        boxAt({0.2f, 0.11f, 0.02f}, {x - side * 0.1f, 0.78f, f.rear}, {0.8f, 0.06f, 0.05f, 1}));
    parts.push_back(
        boxAt({0.1f, 0.11f, 0.02f}, {x + side * 0.15f, 0.78f, f.rear}, {1, 0.55f, 0.08f, 1}));
  }
  const std::vector<Part> markers = sideMarkers(d, f, 0.0f, {1, 0.55f, 0.08f, 1});
  parts.insert(parts.end(), markers.begin(), markers.end());
  Entry e("Lamps");
  e.mesh(group(parts), {"TruckLampLens"});
  return e;
}

// The entry starts hidden; its name is how the lamp is found, so a rename must reach whatever
// shows it.
Entry glow(const std::string& name, const std::vector<Part>& parts, const std::string& material) {
  Entry e(name);
  e.shown(false).mesh(group(parts), {material}, false);
  return e;
}

Entry lights(const TrailerDesign& d, const TrailerFrame& f) {
  // The glow's rear face is 0.02 behind the trailer's end and the lens face only 0.01, so a lit
  // brake lamp covers its lens.
  const float x = f.width / 2 - 0.4f, z = f.rear - 0.015f;
  // Two nested entries share this name: the outer one is hidden and the mesh inside is not, so
  // showing the outer one is enough.
  Entry brake("Brake");
  brake.shown(false);
  Entry brakeMesh("Brake");
  brakeMesh.mesh(group({boxAt({0.22f, 0.12f, 0.01f}, {-x, 0.78f, z}, kWhite),
                        boxAt({0.22f, 0.12f, 0.01f}, {x, 0.78f, z}, kWhite)}),
                 {"TruckBrakeLamp"}, false);
  brake.child(brakeMesh);
  Entry e("Lights");
  e.child(brake);
  e.child(glow("Markers", sideMarkers(d, f, 0.012f, kWhite), "TruckMarkerLamp"));
  e.child(glow("Reverse",
               {boxAt({0.08f, 0.12f, 0.01f}, {-(x + 0.12f), 0.6f, z}, kWhite),
                boxAt({0.08f, 0.12f, 0.01f}, {x + 0.12f, 0.6f, z}, kWhite)},
               "TruckReverseLamp"));
  e.child(glow("IndicatorLeft", {boxAt({0.11f, 0.12f, 0.01f}, {-(x + 0.15f), 0.78f, z}, kWhite)},
               "TruckIndicator"));
  e.child(glow("IndicatorRight", {boxAt({0.11f, 0.12f, 0.01f}, {x + 0.15f, 0.78f, z}, kWhite)},
               "TruckIndicator"));
  return e;
}

// Called once for meshes and once for colliders. Both passes must produce the same names, L1 and
// R1 at the front axle, then L2 and R2, because a collider refers to its model by path.
Entry wheels(const TrailerDesign& d, const TrailerFrame& f, bool models) {
  Entry e(models ? "Wheel Models" : "Wheel Colliders");
  const float x = f.width / 2 - 0.3f;
  for (int axle = 0; axle < d.axles; ++axle) {
    for (const auto& [side, sign] : {std::pair{"L", -1.0f}, std::pair{"R", 1.0f}}) {
      Entry w(std::string(side) + std::to_string(axle + 1));
      if (models) {
        // The same mesh serves both sides; the left one is turned half round to face outwards.
        w.at({sign * x, kTrailerWheel, axleZ(d, f, axle)}, {0, sign < 0 ? 180.0f : 0.0f, 0});
        w.mesh(wheel(kTrailerWheel, 0.56f, 0.3f, 8), {"TruckWheel"});
      } else {
        w.at({sign * x, kTrailerWheel + kWheelMountRise, axleZ(d, f, axle)});
        Json wheelComponent = componentOf("VehicleWheel");
        wheelComponent["radius"] = kTrailerWheel;
        wheelComponent["model"] = "Wheel Models/" + w.name();
        // Twin tyres; the spring is sized for the trailer's load on its axles.
        const float load = d.mass * 9.81f * 0.8f / float(d.axles * 2);
        // The spring gives 0.08 m under its share of the load. At 30000 kg on three axles each
        // wheel takes 39240 N, so the spring is 490500 before rounding; below 32000 N the floor of
        // 400000 applies instead.
        wheelComponent["spring"] = rounded(std::max(400000.0f, load / 0.08f), 1000);
        wheelComponent["damper"] = rounded(std::max(35000.0f, load / 0.08f * 0.08f), 1000);
        wheelComponent["nominalLoad"] = rounded(std::max(30000.0f, load), 1000);
        w.component(wheelComponent);
      }
      e.child(w);
    }
  }
  return e;
}

Entry staticParts(const TrailerDesign& d, const TrailerFrame& f) {
  Entry e("Static");
  e.child(Entry("ConnectPoint").at({0, kHitchPointHeight, f.kingpin}));
  // Landing legs: down while the trailer waits, hidden once it is coupled.
  std::vector<Part> legs;
  const float legZ = f.kingpin - 1.9f;
  // Also the leg's height: the box is centred at half of it, so the leg runs from the ground up to
  // here.
  const float legTop = d.kind == TrailerKind::Gooseneck ? kFifthWheelHeight + 0.1f : d.deckY - 0.2f;
  for (float side : {-1.0f, 1.0f}) {
    legs.push_back(
        boxAt({0.13f, legTop, 0.13f}, {side * 0.95f, legTop / 2, legZ}, {0.25f, 0.25f, 0.27f, 1}));
    legs.push_back(boxAt({0.3f, 0.04f, 0.3f}, {side * 0.95f, 0.02f, legZ}, {0.2f, 0.2f, 0.2f, 1}));
  }
  legs.push_back(boxAt({1.9f, 0.08f, 0.08f}, {0, legTop * 0.55f, legZ}, {0.25f, 0.25f, 0.27f, 1}));
  e.child(Entry("Legs").mesh(group(legs), {"TrailerFrame"}));
  Json zone = componentOf("BoxCollider");
  // A trigger reports overlap without pushing back, so the truck can drive into the box.
  zone["isTrigger"] = true;
  zone["size"] = vec({1.6f, 0.9f, 2.2f});
  // The couple button shows while the truck's fifth wheel is inside this box.
  e.child(Entry("ConnectZone")
              .at({0, kFifthWheelHeight - 0.15f, f.kingpin})
              .component(zone)
              .component(componentOf("ConnectCollider")));
  return e;
}

// Height above ground of the highest point. Tanks and goosenecks use fixed rises and ignore the
// design's height; the drag area and the body collider both depend on the result.
float loadTop(const TrailerDesign& d) {
  switch (d.kind) {
    case TrailerKind::FoodTank:
      return d.deckY + 2.2f;
    case TrailerKind::CementTank:
      return d.deckY + 2.5f;
    case TrailerKind::Gooseneck:
      return d.deckY + 2.6f;
    default:
      return d.deckY + d.height;
  }
}

}  // namespace

// The last axle stays 1.4 before the rear whatever the axle count, so extra axles push the first
// one forward. At 13.6 m with three axles: front 6.8, kingpin 5.6, first axle -2.78, last -5.4.
TrailerFrame::TrailerFrame(const TrailerDesign& d) {
  front = d.length / 2;
  rear = -d.length / 2;
  kingpin = front - 1.2f;
  firstAxle = rear + 1.4f + kAxleSpacing * float(d.axles - 1);
  if (d.kind == TrailerKind::Heavy) width = 3.0f;
}

Json trailerResource(const TrailerDesign& d) {
  const TrailerFrame f(d);
  Entry root(d.name);
  root.tag("Trailer");
  Json body = componentOf("Rigidbody");
  body["mass"] = d.mass;
  body["angularDrag"] = 0.1;
  // One metre behind the midpoint of kingpin and first axle: z 0.41 in the 13.6 m example.
  body["centerOfMass"] = vec({0, d.deckY + d.loadHeight, (f.kingpin + f.firstAxle) / 2 - 1.0f});
  root.component(body);
  Json trailer = componentOf("VehicleTrailer");
  trailer["MinDistance"] = d.minDistance;
  trailer["frontalArea"] = rounded(f.width * loadTop(d), 0.01);
  root.component(trailer);
  Entry chassis("Chassis");
  Entry bodyEntry = trailerBody(d, f);
  // The frame hangs under the load body's entry, not directly under the chassis.
  chassis.child(bodyEntry.child(runningGear(d, f)));
  chassis.child(lamps(d, f)).child(lights(d, f));
  chassis.child(Entry("Shadow")
                    .at({0, 0.03f, 0})
                    .mesh(plane({f.width + 0.4f, d.length + 0.4f}), {"TruckShadow"}, false));
  root.child(chassis).child(wheels(d, f, true)).child(wheels(d, f, false)).child(staticParts(d, f));
  // Colliders sit directly under the root: a park spot knows the trailer by the collider's parent.
  Json collider = componentOf("BoxCollider");
  // Above the tractor's coupling plate and chassis, which run under the trailer's front.
  const float bottom = kFifthWheelHeight + 0.05f, top = loadTop(d);
  collider["center"] = vec({0, (bottom + top) / 2, 0});
  collider["size"] = vec({f.width, top - bottom, d.length});
  root.child(Entry("BodyCollider").component(collider));
  Json json = root.json();
  // Works on the JSON, so it has to follow the last child added to the root.
  setLayers(json, kVehicleLayer, {"Static"});
  return json;
}

}  // namespace lh::truck
