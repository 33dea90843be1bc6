/*
 * Turns a TruckDesign into the JSON tree of a drivable tractor. truckResource works out one
 * TruckFrame and hands it with the design to small builders, which return entries or component
 * JSON to hang under the root. Chassis, Head and Body are not moved from the root, so their
 * meshes, colliders and joint anchors share one set of axes: x to the right, y up from the road, z
 * forward. The finished tree is turned into JSON first and given its layers last, because
 * setLayers works on the JSON and not on the entries.
 */
#include "truck/models/TruckModel.h"

#include <algorithm>
#include <utility>

#include "truck/models/Accessories.h"
#include "truck/models/TruckParts.h"

namespace lh::truck {

// Works backwards from the nose, each measure building on the one before, so the order of the
// assignments matters. With frontZ 3, frontOverhang 1.4, wheelbase 3.8 and rearOverhang 1, the
// front axle is at 1.6, the rear axle at -2.2, the rear end at -3.2 and the fifth wheel at -1.9,
// just ahead of the rear axle.
TruckFrame::TruckFrame(const TruckDesign& d) {
  cabRear = d.frontZ - d.depth;
  frontAxle = d.frontZ - d.frontOverhang;
  rearAxle = frontAxle - d.wheelbase;
  rearEnd = rearAxle - d.rearOverhang;
  fifthWheel = rearAxle + 0.3f;
  top = d.roofY;
  // A flat roof ignores roofRise here, so top and roofTop are then equal.
  roofTop = d.roof == Roof::Flat ? d.roofY : d.roofY + d.roofRise;
}

std::string cabMaterial(const TruckDesign& d) { return "Truck" + d.name + "Cab"; }
std::string bodyMaterial(const TruckDesign& d) { return "Truck" + d.name + "Body"; }

// Walks the tree depth first and changes it in place. Names must match exactly, and a match at any
// depth shields that entry and all below it, the root included.
void setLayers(Json& entry, int layer, const std::vector<std::string>& keep) {
  for (const std::string& name : keep) {
    // Returning before the layer is written leaves a kept entry with whatever layer it already
    // had.
    if (entry.value("name", std::string()) == name) return;
  }
  entry["layer"] = layer;
  if (entry.contains("children")) {
    for (Json& child : entry["children"]) setLayers(child, layer, keep);
  }
}

namespace {

// Degrees the driver looks down from level: the road from about ten metres ahead, the top of
// the wheel and the cluster at the bottom of the picture, the roof edge at the top.
constexpr float kEyePitch = 5.0f;

// Chassis parts that take the body paint: bumper, frame, mudguards, deck and skirts.
Json bodyMesh(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  const glm::vec4 bumper = d.paintedBumper ? kPaint : d.trim;
  // The bumper's lower edge stays at 0.42 and only its top follows the design: bumperTop 1.0 gives
  // a height of 0.58 centred at 0.71. bumperTop therefore has to be above 0.42.
  parts.push_back(roundAt({d.width, d.bumperTop - 0.42f, 0.34f}, 0.06f,
                          {0, (d.bumperTop + 0.42f) / 2, d.frontZ - 0.07f}, bumper));
  parts.push_back(boxAt({d.width - 0.3f, 0.1f, 0.36f}, {0, 0.45f, d.frontZ - 0.08f}, kBlack));
  for (float side : {-1.0f, 1.0f}) {
    // The two frame rails run from rearEnd to 0.3 short of the nose, which ends them 6 cm behind
    // the bumper's back face.
    parts.push_back(boxAt({0.12f, 0.28f, d.frontZ - f.rearEnd - 0.3f},
                          {side * 0.42f, 0.92f, (d.frontZ - 0.3f + f.rearEnd) / 2}, kBlack));
    // Rear mudguard in three pieces around the wheel, and a mud flap behind it.
    parts.push_back(boxAt({0.68f, 0.04f, 0.9f}, {side * 0.9f, 1.18f, f.rearAxle}, kBlack));
    parts.push_back(boxAt({0.68f, 0.04f, 0.45f}, {side * 0.9f, 1.05f, f.rearAxle + 0.62f}, kBlack,
                          {-35, 0, 0}));
    parts.push_back(
        boxAt({0.68f, 0.04f, 0.45f}, {side * 0.9f, 1.05f, f.rearAxle - 0.62f}, kBlack, {35, 0, 0}));
    parts.push_back(boxAt({0.6f, 0.55f, 0.02f}, {side * 0.9f, 0.5f, f.rearAxle - 0.82f}, kBlack));
    if (d.sideSkirts) {
      // Leaves 0.62 free on the inner side of each axle for the wheels, so a wheelbase of 3.8
      // gives a skirt 2.56 long. A wheelbase of 1.24 or less would leave no length at all.
      const float from = f.frontAxle - 0.62f, to = f.rearAxle + 0.62f;
      parts.push_back(roundAt({0.05f, 0.62f, from - to}, 0.02f,
                              {side * (d.width / 2 - 0.03f), 0.72f, (from + to) / 2}, kPaint));
    }
  }
  // Catwalk behind the cab and the rear cross member with the lamp bar.
  parts.push_back(boxAt({1.1f, 0.05f, 0.5f}, {0, 1.1f, f.cabRear - 0.3f}, kBlack));
  // Half its depth of 0.12 is added to rearEnd, so its back face is flush with the end of the
  // frame and the lamp housings sit half sunk in it.
  parts.push_back(boxAt({d.width - 0.4f, 0.14f, 0.12f}, {0, 0.78f, f.rearEnd + 0.06f}, kBlack));
  return group(parts);
}

Entry tanks(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  // Both tanks and the boxes are placed from this one point, a little ahead of the middle between
  // the axles. On the right the small tank covers z to z + 0.6 and the battery box z - 0.725 to z
  // - 0.175, so they stay clear of each other.
  const float z = (f.frontAxle + f.rearAxle) / 2 + 0.35f;
  const float x = d.width / 2 - 0.36f;
  if (d.roundTanks) {
    parts.push_back(Part{cylinder(0.32f, 1.35f, "z", 14), {-x, 0.74f, z}, {}, glm::vec4(1)});
    parts.push_back(Part{cylinder(0.22f, 0.6f, "z", 12), {x, 0.7f, z + 0.3f}, {}, glm::vec4(1)});
  } else {
    parts.push_back(roundAt({0.6f, 0.62f, 1.35f}, 0.16f, {-x, 0.74f, z}, glm::vec4(1)));
    parts.push_back(roundAt({0.45f, 0.45f, 0.6f}, 0.1f, {x, 0.7f, z + 0.3f}, glm::vec4(1)));
  }
  // Battery box and air tanks in dark steel tint.
  parts.push_back(boxAt({0.55f, 0.45f, 0.55f}, {x, 0.72f, z - 0.45f}, {0.2f, 0.2f, 0.22f, 1}));
  for (float side : {-1.0f, 1.0f})
    parts.push_back(boxAt({0.16f, 0.22f, 0.12f}, {side * x, 0.42f, z}, {0.2f, 0.2f, 0.22f, 1}));
  Entry e("Tanks");
  // One chrome material serves the whole group; the vertex tints alone set the steel boxes apart
  // from the bright tanks.
  e.mesh(group(parts), {"TruckChrome"});
  return e;
}

Entry exhaust(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  // Pipes end 0.3 above a flat roof, or three quarters of the way up a raised one: top 2.9 with
  // roofRise 0.8 gives 3.5.
  const float topY = d.roof == Roof::Flat ? f.top + 0.3f : f.top + d.roofRise * 0.75f;
  // Without stacks a single silencer lies low on the right, behind the front axle.
  if (d.stacks == 0) {
    parts.push_back(Part{cylinder(0.16f, 0.8f, "z", 12),
                         {d.width / 2 - 0.4f, 0.6f, f.frontAxle - 0.9f},
                         {},
                         {0.35f, 0.35f, 0.37f, 1}});
  }
  for (int i = 0; i < d.stacks; ++i) {
    // The first stack goes on the right and the second on the left. A third would land on top of
    // the second.
    const float x = (i == 0 ? 1.0f : -1.0f) * (d.width / 2 - 0.18f);
    // Pipes start at 1.1, the height of the catwalk, and are centred half their length above it:
    // topY 3.5 gives a length of 2.4 centred at 2.3.
    const float h = topY - 1.1f;
    parts.push_back(
        Part{cylinder(0.085f, h, "y", 12), {x, 1.1f + h / 2, f.cabRear - 0.14f}, {}, glm::vec4(1)});
    // A wider sleeve around the pipe from 1.3 to 2.1, tinted slightly darker.
    parts.push_back(Part{
        cylinder(0.11f, 0.8f, "y", 12), {x, 1.7f, f.cabRear - 0.14f}, {}, {0.8f, 0.8f, 0.82f, 1}});
  }
  Entry e("Exhaust");
  e.mesh(group(parts), {"TruckChrome"});
  return e;
}

Entry fifthWheel(const TruckFrame& f) {
  std::vector<Part> parts;
  // Sinking the plate by half its thickness puts its upper face exactly at kFifthWheelHeight.
  parts.push_back(Part{cylinder(0.46f, 0.07f, "y", 20),
                       {0, kFifthWheelHeight - 0.035f, f.fifthWheel},
                       {},
                       {0.25f, 0.25f, 0.27f, 1}});
  // The dark slot reaches 7.5 mm above the plate, so the two upper faces do not lie in one plane
  // and flicker.
  parts.push_back(boxAt({0.22f, 0.075f, 0.42f}, {0, kFifthWheelHeight - 0.03f, f.fifthWheel - 0.3f},
                        {0.05f, 0.05f, 0.05f, 1}));
  // The top of this bracket is 0.07 below kFifthWheelHeight, where the underside of the plate is.
  parts.push_back(boxAt({0.95f, 0.12f, 0.7f}, {0, kFifthWheelHeight - 0.13f, f.fifthWheel},
                        {0.15f, 0.15f, 0.16f, 1}));
  Entry e("FifthWheel");
  e.mesh(group(parts), {"TruckMetal"});
  return e;
}

Entry rearLamps(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (d.width / 2 - 0.35f);
    parts.push_back(boxAt({0.5f, 0.16f, 0.06f}, {x, 0.8f, f.rearEnd}, kHousing));
    // Multiplying offsets by side mirrors the lamp: red lies towards the middle of the truck and
    // amber towards the outside. The lenses stand 1.5 cm out of the housing.
    parts.push_back(
        boxAt({0.22f, 0.12f, 0.02f}, {x - side * 0.1f, 0.8f, f.rearEnd - 0.035f}, kLensRed));
    parts.push_back(
        boxAt({0.1f, 0.12f, 0.02f}, {x + side * 0.16f, 0.8f, f.rearEnd - 0.035f}, kLensAmber));
    parts.push_back(boxAt({0.08f, 0.12f, 0.02f},
                          {x - side * 0.02f - side * 0.2f, 0.8f, f.rearEnd - 0.035f}, kLensWhite));
  }
  Entry e("RearLamps");
  e.mesh(group(parts), {"TruckLampLens"});
  return e;
}

// The entry is left shown; callers hide it themselves or put it under a hidden parent, as Brake
// and HeadLight do.
Entry glowEntry(const std::string& name, const std::vector<Part>& parts,
                const std::string& material) {
  Entry e(name);
  e.mesh(group(parts), {material}, false);
  return e;
}

// Every lamp group starts hidden, and lighting a lamp means showing its entry. The glow slabs lie
// over lenses that other builders model, so moving a lens means moving its glow here too.
Entry lights(const TruckDesign& d, const TruckFrame& f) {
  const glm::vec3 c = headlampCentre(d);
  const glm::vec2 face = headlampFace(d);
  Entry headLight("HeadLight");
  headLight.shown(false);
  headLight.child(glowEntry("Head",
                            {boxAt({face.x, face.y, 0.01f}, {-c.x, c.y, c.z + 0.04f}, glm::vec4(1)),
                             boxAt({face.x, face.y, 0.01f}, {c.x, c.y, c.z + 0.04f}, glm::vec4(1))},
                            "TruckHeadlightGlow"));
  Json projector = componentOf("Light");
  projector["type"] = "Spot";
  projector["color"] = vec({1.0f, 0.93f, 0.8f});
  projector["intensity"] = 2.5;
  projector["range"] = 50.0;
  projector["spotAngle"] = 70.0;
  // One spot on the centre line stands for both headlamps. It is tipped down 7 degrees, so from a
  // height of 1 m the middle of the beam meets the road about 8 m ahead.
  headLight.child(
      Entry("Projector").at({0, c.y + 0.1f, d.frontZ + 0.4f}, {7, 0, 0}).component(projector));

  // Puts the inner face of a 0.01 thick slab exactly on the outer face of the lenses from
  // rearLamps, at rearEnd - 0.045.
  const float rearZ = f.rearEnd - 0.05f;
  // Matches the centre of the red lens in rearLamps, width / 2 - 0.35 - 0.1. A width of 2.5 gives
  // 0.8, and the tail indicator's extra 0.26 gives 1.06, the centre of the amber lens.
  const float tailX = d.width / 2 - 0.45f;
  Entry brake("Brake");
  brake.shown(false);
  brake.child(glowEntry("Brake",
                        {boxAt({0.24f, 0.13f, 0.01f}, {-tailX, 0.8f, rearZ}, glm::vec4(1)),
                         boxAt({0.24f, 0.13f, 0.01f}, {tailX, 0.8f, rearZ}, glm::vec4(1))},
                        "TruckBrakeLamp"));
  // The roof markers glow with the lights on, a little proud of their lenses.
  std::vector<Part> markers;
  for (const glm::vec3& centre : roofMarkers(d, f)) {
    // Growing by 1 cm and moving 5 mm forward keeps the back flush with the lens and brings the
    // front out by 1 cm.
    markers.push_back(
        boxAt(kRoofMarkerSize + glm::vec3(0.01f), centre + glm::vec3(0, 0, 0.005f), glm::vec4(1)));
  }
  Entry lightsEntry("Lights");
  lightsEntry.child(headLight).child(brake).child(
      glowEntry("Markers", markers, "TruckMarkerLamp").shown(false));
  // Each name gets three lamps on its own side: by the headlamp, low on the cab's flank and at the
  // tail. They share one entry, so they show and hide together.
  for (const auto& [name, side] :
       {std::pair{"IndicatorLeft", -1.0f}, std::pair{"IndicatorRight", 1.0f}}) {
    lightsEntry.child(
        glowEntry(
            name,
            {boxAt({0.07f, 0.13f, 0.13f}, {side * (d.width / 2 + 0.02f), d.lampY, d.frontZ - 0.05f},
                   glm::vec4(1)),
             boxAt({0.03f, 0.06f, 0.13f},
                   {side * (d.width / 2 + 0.02f), d.floorY + 0.25f, d.frontZ - 0.6f}, glm::vec4(1)),
             boxAt({0.11f, 0.13f, 0.01f}, {side * (tailX + 0.26f), 0.8f, rearZ}, glm::vec4(1))},
            "TruckIndicator")
            .shown(false));
  }
  lightsEntry.child(
      glowEntry("Reverse",
                {boxAt({0.09f, 0.13f, 0.01f}, {-(tailX + 0.02f), 0.8f, rearZ}, glm::vec4(1)),
                 boxAt({0.09f, 0.13f, 0.01f}, {tailX + 0.02f, 0.8f, rearZ}, glm::vec4(1))},
                "TruckReverseLamp")
          .shown(false));
  return lightsEntry;
}

Entry holder(const std::string& name, Slot slot, const TruckDesign& d, glm::vec3 anchor) {
  // The pose is worked out for a cab 2.45 wide, and the last argument is the ratio to that: a
  // width of 2.5 gives about 1.02.
  const Pose pose = holderPose(slot, d.name, anchor, d.width / 2.45f);
  Entry e(name);
  e.at(pose.position, pose.rotation, pose.scale);
  return e;
}

Entry head(const TruckDesign& d, const TruckFrame& f) {
  Entry e("Head");
  e.mesh(cabShell(d, f), {cabMaterial(d)});
  Json collider = componentOf("BoxCollider");
  // The box reaches from the cab floor to the highest point of the roof and over the full depth of
  // the cab.
  collider["center"] = vec({0, (d.floorY + f.roofTop) / 2, d.frontZ - d.depth / 2});
  collider["size"] = vec({d.width, f.roofTop - d.floorY, d.depth});
  e.component(collider);
  // The cab sways on a joint of its own, hinged at its rear floor to the truck's body; the cab
  // view stiffens the drives while the driver sits inside.
  Json cabBody = componentOf("Rigidbody");
  // The root's Rigidbody carries the whole of figures.mass; this 900 is not taken off it.
  cabBody["mass"] = 900;
  cabBody["angularDrag"] = 2;
  e.component(cabBody);
  const glm::vec3 hinge{0, d.floorY, d.frontZ - d.depth};
  Json joint = componentOf("ConfigurableJoint");
  joint["connectedBody"] = "";
  // Both anchors can use the same numbers because Head and the root share an origin. Moving Head
  // would pull the two points apart.
  joint["anchor"] = vec(hinge);
  joint["connectedAnchor"] = vec(hinge);
  joint["angularXMotion"] = "Limited";
  joint["angularZMotion"] = "Limited";
  // The cab may nod by 2.5 degrees about x and lean by 2 about z.
  joint["angularLimit"] = vec({2.5f, 0, 2.0f});
  joint["angularXSpring"] = 120;
  joint["angularXDamper"] = 20;
  joint["angularSpring"] = 400;
  joint["angularDamper"] = 100;
  e.component(joint);
  e.child(cabGlass(d, f)).child(cabGrille(d, f)).child(cabLamps(d, f)).child(cabMirrors(d, f));
  // These two shapes carry their full height at the front, so the roof accessory stands on
  // roofTop; for the others it stands on the lower roof line.
  const bool highFront = d.roof == Roof::High || d.roof == Roof::Dome;
  const glm::vec3 roofAnchor{0, (highFront ? f.roofTop : f.top) + 0.02f,
                             d.frontZ - d.rake - (highFront ? 0.4f : 0.3f)};
  // This holder hangs under Head and sways with the cab, while Middle and Bottom hang under
  // Chassis and do not.
  e.child(Entry("Upgrade").child(holder("Top", Slot::Top, d, roofAnchor)));
  e.child(cabInterior(d, f));
  return e;
}

Entry chassis(const TruckDesign& d, const TruckFrame& f) {
  Entry body("Body");
  body.tag("Player").mesh(bodyMesh(d, f), {bodyMaterial(d)});
  Json collider = componentOf("BoxCollider");
  // Spans 0.42 to 1.14 in height, starting level with the bumper's lower edge, and reaches 5 cm
  // past the frame at either end.
  collider["center"] = vec({0, 0.78f, (d.frontZ + f.rearEnd) / 2});
  collider["size"] = vec({d.width - 0.1f, 0.72f, d.frontZ - f.rearEnd + 0.1f});
  body.component(collider);

  Entry upgrade("Upgrade");
  upgrade.child(holder("Middle", Slot::Middle, d, {0, d.bumperTop + 0.22f, d.frontZ + 0.2f}));
  upgrade.child(holder("Bottom", Slot::Bottom, d, {0, 0.5f, d.frontZ + 0.14f}));

  Entry shadow("Shadow");
  // Lies 3 cm above the road so that it does not flicker against it, and reaches 0.25 past the
  // sides and 0.3 past the ends.
  shadow.at({0, 0.03f, (d.frontZ + f.rearEnd) / 2})
      .mesh(plane({d.width + 0.5f, d.frontZ - f.rearEnd + 0.6f}), {"TruckShadow"}, false);

  Entry e("Chassis");
  e.tag("Player");
  e.about("The chassis sway component of the vehicle package goes here.");
  e.child(head(d, f))
      .child(body)
      .child(upgrade)
      .child(tanks(d, f))
      .child(exhaust(d, f))
      .child(fifthWheel(f));
  e.child(rearLamps(d, f)).child(lights(d, f)).child(shadow);
  return e;
}

// Runs once for the visible wheels and once for the physical ones. Both trees take names and
// positions from one table, so a wheel and its model cannot drift apart.
Entry wheelModels(const TruckDesign& d, const TruckFrame& f, bool models) {
  Entry e(models ? "Wheel Models" : "Wheel Colliders");
  // The rear wheels are 0.6 wide for twin tyres, so they are set further in: their outer edge ends
  // 2 cm inside the truck's width, that of the front wheels 11 cm.
  const float frontX = d.width / 2 - 0.28f, rearX = d.width / 2 - 0.32f;
  const struct {
    const char* name;
    float x, z, width;
  } wheels[] = {{"FL", -frontX, f.frontAxle, 0.34f},
                {"FR", frontX, f.frontAxle, 0.34f},
                {"RL", -rearX, f.rearAxle, 0.6f},
                {"RR", rearX, f.rearAxle, 0.6f}};
  for (const auto& w : wheels) {
    Entry entry(w.name);
    if (models) {
      // The rim faces outwards on both sides.
      entry.at({w.x, kWheelRadius, w.z}, {0, w.x < 0 ? 180.0f : 0.0f, 0});
      entry.mesh(wheel(kWheelRadius, w.width, 0.31f, 10), {"TruckWheel"});
    } else {
      // The wheel hangs below its mount: at rest the spring is pressed by about 7 cm.
      entry.at({w.x, kWheelRadius + kWheelMountRise, w.z});
      Json wheelComponent = componentOf("VehicleWheel");
      wheelComponent["radius"] = kWheelRadius;
      // The sign of z tells the axles apart, so the origin has to lie between them. A rear axle at
      // zero or ahead of it would lose its drive and handbrake.
      wheelComponent["steer"] = w.z > 0.0f;
      wheelComponent["drive"] = w.z < 0.0f;
      wheelComponent["handbrake"] = w.z < 0.0f;
      // A path from the truck's root, which must match the entry names given in the other call.
      wheelComponent["model"] = std::string("Wheel Models/") + w.name;
      if (w.z < 0.0f) {
        // Twin tyres under the fifth wheel carry the trailer's front as well.
        wheelComponent["spring"] = 700000.0;
        wheelComponent["damper"] = 55000.0;
        wheelComponent["nominalLoad"] = 55000.0;
        wheelComponent["inertia"] = 80.0;
      }
      entry.component(wheelComponent);
    }
    e.child(entry);
  }
  return e;
}

// Nothing plays by itself when its entry is shown; the controls have to start it. A spatialBlend
// of 1 makes the sound fully positional, fading with distance from 3 onwards.
Json audio(const std::string& clip, float volume, bool loop) {
  Json source = componentOf("AudioSource");
  source["clip"] = clip;
  source["volume"] = volume;
  source["loop"] = loop;
  source["playOnAwake"] = false;
  source["spatialBlend"] = 1.0;
  source["minDistance"] = 3.0;
  source["maxDistance"] = 80.0;
  return source;
}

// Horn, hisses, retarder, reverse beeper and blinker are shown while they sound (the controls
// show a source, play it, and hide it again); the stalk click and the release hiss stay shown.
Entry sounds(const TruckDesign& d) {
  struct Sound {
    const char* name;
    const char* clip;
    float volume;
    bool loop, shown;
  };
  // The retarder and the reverse beeper loop and have to be stopped; the others end with their
  // clip. The first string names the entry and the second the clip, and they can differ, as for
  // Blinker.
  const Sound list[] = {{"AirBrake", "AirBrake1", 0.9f, false, false},
                        {"BrakeOff", "BrakeOff", 0.9f, false, true},
                        {"Retarder", "Retarder", 0.5f, true, false},
                        {"Horn", "Horn", 1.0f, false, false},
                        {"Stick", "Stick", 0.6f, false, true},
                        {"Blinker", "IndicatorTick", 0.5f, false, false},
                        {"Reverse", "Reverse", 0.6f, true, false}};
  Entry e("Sounds");
  e.at({0, 1.5f, d.frontZ - 1.0f});
  for (const Sound& s : list)
    e.child(Entry(s.name).shown(s.shown).component(audio(s.clip, s.volume, s.loop)));
  return e;
}

// The engine gives its peak torque from 1,000 rpm until it reaches its rated power, holds that
// power to 1,900 rpm (a modern diesel's plateau) and loses it towards the red line, where the
// governor cuts fuel. So the catalogue's horsepower is what the truck delivers, whatever its
// torque figure.
Json torqueCurve(const TruckFigures& figures) {
  // Torque is power divided by angular speed, so horsepower becomes watts and rpm becomes radians
  // per second. The design's torque must be in newton metres to be comparable.
  constexpr float kWattsPerHp = 745.7f, kRadPerSecPerRpm = 3.14159265f / 30.0f;
  const float ratedPower = float(figures.hp) * kWattsPerHp;
  // Share of the rated power past the plateau.
  const std::pair<float, float> falloff[] = {{2100.0f, 0.94f}, {2300.0f, 0.82f}, {2500.0f, 0.62f}};
  auto torqueAt = [&](float rpm, float share) {
    // The smaller of peak torque and what the power allows. With 500 hp and 2500 Nm, 1000 rpm
    // would allow about 3560 and is held to 2500; at 1900 rpm the power allows 1874, which is
    // used. The two meet near 1424 rpm.
    return rounded(std::min(figures.torque, share * ratedPower / (rpm * kRadPerSecPerRpm)), 1);
  };
  Json curve = Json::array();
  curve.push_back({600.0, rounded(0.55f * figures.torque, 1)});
  // Whole hundreds are exact in a float, so the loop does reach 1900 and adds ten points.
  for (float rpm = 1000.0f; rpm <= 1900.0f; rpm += 100.0f) curve.push_back({rpm, torqueAt(rpm, 1)});
  for (auto [rpm, share] : falloff) curve.push_back({rpm, torqueAt(rpm, share)});
  return curve;
}

// The air meets the cab's whole front, from the road to the top of the roof.
Json vehicleController(const TruckDesign& d) {
  Json c = componentOf("VehicleController");
  c["maxspeed"] = d.figures.maxSpeed;
  c["fuelConsumptionAtCostantSpeed"] = d.figures.consumption;
  c["engineTorqueCurve"] = torqueCurve(d.figures);
  // A width of 2.5 with roofY 2.9 and roofRise 0.8 gives 9.25.
  c["frontalArea"] = rounded(d.width * (d.roofY + d.roofRise), 0.01);
  c["dragCoefficient"] = rounded(d.figures.dragCoefficient, 0.01);
  return c;
}

Entry staticParts(const TruckFrame& f) {
  Entry e("Static");
  e.child(Entry("ConnectPoint").at({0, kHitchPointHeight, f.fifthWheel}));
  // The trailer's coupling zone reacts to this collider's name; it sits flat on the coupling
  // plate, below any trailer's underside, so it never pushes a trailer.
  Json collider = componentOf("BoxCollider");
  collider["size"] = vec({0.8f, 0.1f, 0.8f});
  // With half its height of 0.1 added, the box ends 1 cm below the top of the coupling plate.
  e.child(Entry("ConnectCollider")
              .at({0, kFifthWheelHeight - 0.06f, f.fifthWheel})
              .component(collider));
  return e;
}

}  // namespace

Json truckResource(const TruckDesign& d) {
  const TruckFrame f(d);
  // Lies 38% of the wheelbase behind the front axle, so at rest about 62% of this body's weight is
  // on the front wheels. The COM entry below marks the same point.
  const glm::vec3 centreOfMass{0, 1.05f, f.frontAxle - d.wheelbase * 0.38f};
  Entry root(d.name);
  Json body = componentOf("Rigidbody");
  body["mass"] = d.figures.mass;
  body["angularDrag"] = 0.1;
  body["centerOfMass"] = vec(centreOfMass);
  root.component(body);
  root.component(vehicleController(d));
  root.component(componentOf("TruckDamage"));
  root.child(chassis(d, f)).child(wheelModels(d, f, true)).child(wheelModels(d, f, false));
  root.child(staticParts(f));
  root.child(Entry("CameraPos").child(Entry("1").at(eyePoint(d), {kEyePitch, 0, 0})));
  root.child(sounds(d));
  root.child(Entry("All Audio Sources"));
  root.child(Entry("All Contact Particles"));
  Json traffic = componentOf("BoxCollider");
  // A slimmer box than the chassis collider, from 0.5 to 1.1 in height. Repair and fuel stations
  // recognise the truck by the PlayerTraffic tag, so the tag and this collider must stay on the
  // same entry.
  traffic["center"] = vec({0, 0.8f, (d.frontZ + f.rearEnd) / 2});
  traffic["size"] = vec({d.width - 0.2f, 0.6f, d.frontZ - f.rearEnd});
  root.child(Entry("PlayerTraffic").tag("PlayerTraffic").component(traffic));
  root.child(Entry("COM").at(centreOfMass));
  Json json = root.json();
  // Has to come after the whole tree is built, since entries added later would get no layer. The
  // kept names must stay spelled as in the builders.
  setLayers(json, kVehicleLayer, {"Interior", "Sounds", "All Audio Sources", "CameraPos"});
  return json;
}

}  // namespace lh::truck
