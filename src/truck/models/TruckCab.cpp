// The cab: painted shell, glass, grille, lamps, mirrors and the interior seen from the driver's
// seat.
#include <cmath>

#include "truck/models/TruckParts.h"

namespace lh::truck {

namespace {

// A prism across the cab's width from a side-view outline (z, y), clockwise seen from the left.
Json sideExtrusion(const std::vector<glm::vec2>& outline, float width) {
  // Each point's x is a z position on the truck and its y a height. The order of the path's ends
  // matters: swapping them would mirror the outline front to back.
  Json profile = Json::array();
  for (glm::vec2 p : outline) profile.push_back({rounded(p.x), rounded(p.y)});
  // Swept along -x, the profile's x runs along +z.
  return {{"shape", "extrusion"},
          {"profile", profile},
          {"path", Json::array({vec({width / 2, 0, 0}), vec({-width / 2, 0, 0})})},
          {"closed", true},
          {"caps", true}};
}

// Adds the part above the cab's top for the three raised roofs; for other values it adds nothing.
// The roof goes into the shell's own part list and so into the same painted mesh.
void addRoof(const TruckDesign& d, const TruckFrame& f, std::vector<Part>& parts) {
  const float length = d.depth - 0.15f - d.rake;
  const float zc = f.cabRear + 0.02f + length / 2;
  if (d.roof == Roof::High) {
    // The extra 0.1 of height and the 0.05 drop sink the box into the glasshouse: with a rise of
    // 0.6 it runs from 0.1 below the cab's top to 0.6 above it, leaving no gap at the joint.
    parts.push_back(roundAt({d.width - 0.06f, d.roofRise + 0.1f, length}, std::min(d.radius, 0.12f),
                            {0, f.top + d.roofRise / 2 - 0.05f, zc}, kPaint));
  } else if (d.roof == Roof::Dome) {
    // The rounding is capped at half the rise, so it is always less than half the box's height: a
    // rise of 0.4 gives 0.2, one of 0.8 gives the full 0.3.
    parts.push_back(roundAt({d.width - 0.14f, d.roofRise + 0.1f, length - 0.05f},
                            std::min(0.3f, d.roofRise / 2),
                            {0, f.top + d.roofRise / 2 - 0.05f, zc - 0.03f}, kPaint));
  } else if (d.roof == Roof::Deflector) {
    // The wedge's foot lies 0.2 behind the top of the windscreen, which leaves room for the marker
    // lamps in front of it. From there it slopes up to a flat 0.55 deep at the rear.
    const float front = d.frontZ - d.rake - 0.2f;
    parts.push_back(Part{sideExtrusion({{f.cabRear + 0.05f, f.top - 0.02f},
                                        {f.cabRear + 0.05f, f.top + d.roofRise},
                                        {f.cabRear + 0.6f, f.top + d.roofRise},
                                        {front, f.top - 0.02f}},
                                       d.width - 0.3f),
                         {},
                         {},
                         kPaint});
  }
}

}  // namespace

// Width of the glasshouse, narrower than the cab by part of its corner radius: 2.44 for a 2.5 m
// cab with radius 0.1. The shell, the panes and the rain share it, so they stay aligned when it
// changes.
float glassWidth(const TruckDesign& d) { return d.width - d.radius * 0.6f; }

// Lean of the windscreen from upright, in degrees; a rake of 0.2 over a height of 1.0 gives about
// 11.3. Callers negate it, since a positive turn about x would tip the top forward.
float rakeAngle(const TruckDesign& d, const TruckFrame& f) {
  return glm::degrees(std::atan2(d.rake, f.top - d.beltY));
}

// Centre of the lamp on the positive x side; cabLamps flips x for the other one.
glm::vec3 headlampCentre(const TruckDesign& d) {
  return {d.width / 2 - 0.4f, d.lampY, d.frontZ + 0.09f};
}

// Width and height around the main lenses that cabLamps builds, to be kept in step with them. Two
// round lenses of radius 0.09 set 0.12 either side of the centre span 0.42 by 0.18, hence 0.42 by
// 0.19. The upright leg of the L shape is not counted.
glm::vec2 headlampFace(const TruckDesign& d) {
  switch (d.lamps) {
    case Lamps::RoundTwin:
      return {0.42f, 0.19f};
    case Lamps::Stacked:
      return {0.4f, 0.26f};
    case Lamps::LShape:
      return {0.46f, 0.16f};
    default:
      return {0.46f, 0.17f};
  }
}

Json cabShell(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  // The lower box ends 0.06 above the belt line while the glasshouse starts 0.02 below it, so the
  // two overlap by 0.08.
  const float lowerHeight = d.beltY - d.floorY + 0.06f;
  const float radius = std::min(d.radius, 0.45f);
  parts.push_back(roundAt({d.width, lowerHeight, d.depth}, radius,
                          {0, d.floorY + lowerHeight / 2, d.frontZ - d.depth / 2}, kPaint));
  // Front apron down to the bumper, where the headlamps of low-lamp cabs sit.
  parts.push_back(roundAt({d.width - 0.04f, d.floorY - d.bumperTop + 0.25f, 0.5f},
                          std::min(radius, 0.12f),
                          {0, (d.floorY + d.bumperTop) / 2 + 0.05f, d.frontZ - 0.25f}, kPaint));
  // Glasshouse: raked windscreen and the front roof edge rounded as the design says.
  const float zr = f.cabRear + 0.02f, zf = d.frontZ - 0.02f, top = f.top, belt = d.beltY - 0.02f;
  // The rounded edge may take at most 45% of the glasshouse height, which keeps the outline from
  // folding over on a low cab: with a height of 0.8 an edge of 0.5 becomes 0.36.
  const float e = std::min(d.roofEdge, 0.45f * (top - belt));
  const float h = top - belt;
  // The fifth point lies on the line of the windscreen: going down by e from the top, the raked
  // line comes forward by rake * e / h. With rake 0.2, e 0.1 and h 1.0 the four front points lie
  // 0.3, 0.23, 0.18 and 0 behind zf, so the roof bends into the glass in two short steps.
  parts.push_back(Part{sideExtrusion({{zr, belt},
                                      {zr, top},
                                      {zf - d.rake - e, top},
                                      {zf - d.rake - e * 0.3f, top - e * 0.3f},
                                      {zf - d.rake + d.rake * e / h, top - e},
                                      {zf, belt}},
                                     glassWidth(d)),
                       {},
                       {},
                       kPaint});
  addRoof(d, f, parts);
  // Door seams and handles, steps below the doors, arch liners over the front wheels.
  for (float side : {-1.0f, 1.0f}) {
    // Strips 0.01 thick centred here stand 9 mm out from the side and stay 1 mm sunk in it, so
    // neither face coincides with the paint.
    const float x = side * (d.width / 2 + 0.004f);
    parts.push_back(boxAt({0.01f, d.beltY - d.floorY - 0.1f, 0.025f},
                          {x, (d.beltY + d.floorY) / 2, d.frontZ - 1.35f}, kBlack));
    parts.push_back(boxAt({0.02f, 0.04f, 0.18f}, {x, d.beltY - 0.2f, d.frontZ - 1.2f}, kBlack));
    // Steps behind the front wheel, under the door.
    for (float y : {0.45f, 0.8f})
      parts.push_back(boxAt({0.3f, 0.05f, 0.42f},
                            {side * (d.width / 2 - 0.17f), y, f.frontAxle - kWheelRadius - 0.28f},
                            kBlack));
    // Upright panel from 0.35 above the ground to the cab floor, at the same z as the steps.
    parts.push_back(boxAt(
        {0.03f, d.floorY - 0.35f, 0.45f},
        {side * (d.width / 2 - 0.03f), (d.floorY + 0.35f) / 2, f.frontAxle - kWheelRadius - 0.28f},
        kBlack));
    parts.push_back(boxAt({0.35f, 0.18f, 1.15f},
                          {side * (d.width / 2 - 0.2f), d.floorY - 0.02f, f.frontAxle}, kBlack));
  }
  if (d.visor) {
    // The negative turn about x lifts the visor's leading edge, by about 0.03 over its centre.
    parts.push_back(boxAt({d.width - 0.12f, 0.05f, 0.42f},
                          {0, top + 0.01f, d.frontZ - d.rake + 0.1f}, kPaint, {-8, 0, 0}));
  }
  // Badge and accent stripe across the front.
  parts.push_back(
      boxAt({d.width * 0.55f, 0.035f, 0.02f}, {0, d.beltY - 0.04f, d.frontZ + 0.005f}, d.accent));
  return group(parts);
}

Entry cabGlass(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  const float h = f.top - d.beltY;
  const float tilt = rakeAngle(d, f);
  const float w = glassWidth(d);
  const float e = std::min(d.roofEdge, 0.45f * h);
  // The pane starts 0.06 above the belt and stops short of the roof by another 0.06 plus part of
  // the rounded edge, so it ends below the bend in the shell.
  const float glassH = h - 0.12f - e * 0.4f;
  // How far the raked plane has moved back at the height of the pane's centre. With h 1.0, e 0.1
  // and rake 0.2 the pane is 0.84 high, its centre 0.48 above the belt, and the lean 0.096.
  // Together with the tilt this keeps the pane just in front of the painted screen along its whole
  // height.
  const float lean = d.rake * (0.06f + glassH / 2) / h;
  parts.push_back(boxAt({w - 0.16f, glassH, 0.02f},
                        {0, d.beltY + 0.06f + glassH / 2, d.frontZ - lean - 0.005f}, glm::vec4(1),
                        {-tilt, 0, 0}));
  for (float side : {-1.0f, 1.0f}) {
    // The side window has no slanted edge, so its front is set back by 60% of the rake plus a
    // margin to keep it behind the sloping windscreen pillar.
    const float doorFront = d.frontZ - d.rake * 0.6f - 0.12f;
    parts.push_back(
        boxAt({0.02f, h - 0.2f, 0.95f},
              {side * (w / 2 + 0.005f), d.beltY + 0.08f + (h - 0.2f) / 2, doorFront - 0.5f},
              glm::vec4(1)));
  }
  Entry glass("Glass");
  glass.mesh(group(parts), {"TruckGlass"});
  return glass;
}

Entry cabGrille(const TruckDesign& d, const TruckFrame&) {
  std::vector<Part> parts;
  const glm::vec4 bar = d.chromeGrille ? glm::vec4(1) : glm::vec4(0.28f, 0.28f, 0.3f, 1);
  const glm::vec4 back{0.03f, 0.03f, 0.035f, 1};
  const float gw = d.grilleSize.x, gh = d.grilleSize.y, z = d.frontZ + 0.02f, y = d.grilleY;
  // At least one bar, even if the design asks for none; the spacings below are derived from this
  // count.
  const int n = std::max(1, d.grilleBars);
  switch (d.grille) {
    case Grille::Hexagon:
      // A six-sided cylinder squashed in y to the grille's proportions: a grille 1.5 wide and 0.75
      // high is scaled by 0.5.
      parts.push_back(
          Part{cylinder(gw * 0.5f, 0.03f, "z", 6), {0, y, z}, {}, bar, true, {1, gh / gw, 1}});
      // Slightly smaller and further forward than the first hexagon, so that one shows only as a
      // rim around the dark centre.
      parts.push_back(Part{cylinder(gw * 0.46f, 0.04f, "z", 6),
                           {0, y, z + 0.005f},
                           {},
                           back,
                           true,
                           {1, gh / gw, 1}});
      for (int i = 0; i < n; ++i)
        parts.push_back(boxAt({gw * 0.7f, 0.04f, 0.04f},
                              {0, y - gh * 0.3f + gh * 0.6f * float(i) / float(n - 1), z + 0.02f},
                              bar));
      break;
    default:
      parts.push_back(boxAt({gw, gh, 0.03f}, {0, y, z}, back));
      break;
  }
  // Dividing by n + 1 leaves the same pitch at the top and bottom edges as between bars: a height
  // of 0.8 with three bars puts them at -0.2, 0 and 0.2 from the middle.
  const float stepY = gh / float(n + 1);
  if (d.grille == Grille::Slats || d.grille == Grille::Grid || d.grille == Grille::Slots ||
      d.grille == Grille::Diagonal) {
    // Slots use bars that fill 55% of the pitch, so they thin out as the count grows and the gaps
    // never close; the other patterns have a fixed thickness.
    const float thick = d.grille == Grille::Slots ? stepY * 0.55f : 0.045f;
    for (int i = 1; i <= n; ++i)
      parts.push_back(
          boxAt({gw - 0.06f, thick, 0.035f}, {0, y - gh / 2 + stepY * float(i), z + 0.015f}, bar));
  }
  if (d.grille == Grille::Grid) {
    // Twice as many uprights as crossbars, spaced the same way: with three bars and a width of 1.4
    // there are six, 0.2 apart, from -0.5 to 0.5.
    const float stepX = gw / float(n * 2 + 1);
    for (int i = 1; i <= n * 2; ++i)
      parts.push_back(
          boxAt({0.035f, gh - 0.06f, 0.035f}, {-gw / 2 + stepX * float(i), y, z + 0.015f}, bar));
  }
  if (d.grille == Grille::Diagonal) {
    // Angle of the grille's own diagonal, so the strip points at the corners for any proportions.
    // It is negated to put the high end on the negative x side. A grille of 1.6 by 1.2 gives 36.9
    // degrees and a strip of 1.84, a little short of the full 2.0.
    const float angle = glm::degrees(std::atan2(gh, gw));
    parts.push_back(boxAt({std::sqrt(gw * gw + gh * gh) * 0.92f, 0.09f, 0.05f}, {0, y, z + 0.03f},
                          glm::vec4(1), {0, 0, -angle}));
  }
  if (d.grille == Grille::ThreeBars) {
    // This pattern has a fixed three bars and ignores the design's count.
    for (int i = 0; i < 3; ++i)
      parts.push_back(boxAt({gw - 0.08f, gh * 0.12f, 0.04f},
                            {0, y - gh * 0.3f + gh * 0.3f * float(i), z + 0.015f}, bar));
    parts.push_back(
        Part{cylinder(0.17f, 0.05f, "z", 20), {0, y + 0.02f, z + 0.04f}, {}, glm::vec4(1)});
    // The dark disc is smaller and reaches further forward than the bright one, which leaves a
    // bright ring 0.04 wide.
    parts.push_back(Part{cylinder(0.13f, 0.06f, "z", 20), {0, y + 0.02f, z + 0.045f}, {}, back});
  }
  if (d.grille == Grille::Slots || d.grille == Grille::Slats) {
    parts.push_back(Part{
        cylinder(0.09f, 0.04f, "z", 16), {0, y + gh / 2 + 0.12f, z + 0.01f}, {}, glm::vec4(1)});
  }
  // Chrome or dark frame around the grille.
  parts.push_back(boxAt({gw + 0.08f, 0.05f, 0.04f}, {0, y + gh / 2, z}, bar));
  parts.push_back(boxAt({gw + 0.08f, 0.05f, 0.04f}, {0, y - gh / 2, z}, bar));
  Entry grille("Grille");
  grille.mesh(group(parts), {"TruckChrome"});
  return grille;
}

// Centres of the four lamps, at x -0.6, -0.2, 0.2 and 0.6. High and dome roofs carry them at their
// own top; a deflector does not, as its foot begins behind them, so there they stay on the cab's
// top edge.
std::vector<glm::vec3> roofMarkers(const TruckDesign& d, const TruckFrame& f) {
  const bool tall = d.roof == Roof::High || d.roof == Roof::Dome;
  const float y = tall ? f.roofTop - 0.03f : f.top - 0.03f;
  const float z = tall ? d.frontZ - d.rake - 0.12f : d.frontZ - d.rake - 0.05f;
  std::vector<glm::vec3> centres;
  for (int i = 0; i < 4; ++i) centres.push_back({-0.6f + 0.4f * float(i), y, z});
  return centres;
}

Entry cabLamps(const TruckDesign& d, const TruckFrame& f) {
  std::vector<Part> parts;
  const glm::vec3 c = headlampCentre(d);
  for (float side : {-1.0f, 1.0f}) {
    // Offsets from this point that are multiplied by side point outboard when positive, so each
    // lamp is the mirror image of the other. A new lamp shape needs a case here and, if its lenses
    // differ in size, one in headlampFace.
    const glm::vec3 p{side * c.x, c.y, c.z};
    switch (d.lamps) {
      case Lamps::Rect:
        // The housing's front face ends 0.02 ahead of p and the lenses reach 0.035, so they stand
        // 15 mm proud of it.
        parts.push_back(boxAt({0.52f, 0.22f, 0.14f}, p - glm::vec3(0, 0, 0.05f), kHousing));
        parts.push_back(
            boxAt({0.4f, 0.15f, 0.02f}, p + glm::vec3(-side * 0.04f, 0, 0.025f), kLensWhite));
        parts.push_back(
            boxAt({0.08f, 0.15f, 0.02f}, p + glm::vec3(side * 0.21f, 0, 0.025f), kLensAmber));
        break;
      case Lamps::RoundTwin:
        parts.push_back(boxAt({0.52f, 0.26f, 0.14f}, p - glm::vec3(0, 0, 0.05f), kHousing));
        // The pair is symmetric about its centre, so this offset needs no side factor.
        for (float dx : {-0.12f, 0.12f})
          parts.push_back(
              Part{cylinder(0.09f, 0.03f, "z", 16), p + glm::vec3(dx, 0, 0.025f), {}, kLensWhite});
        break;
      case Lamps::Slanted:
        // The roll changes sign with the side, which raises the outer end of both lamps.
        parts.push_back(
            boxAt({0.58f, 0.2f, 0.14f}, p - glm::vec3(0, 0, 0.05f), kHousing, {0, 0, side * 12}));
        parts.push_back(boxAt({0.46f, 0.14f, 0.02f}, p + glm::vec3(-side * 0.03f, 0, 0.025f),
                              kLensWhite, {0, 0, side * 12}));
        break;
      case Lamps::LShape:
        parts.push_back(boxAt({0.52f, 0.2f, 0.14f}, p - glm::vec3(0, 0, 0.05f), kHousing));
        parts.push_back(
            boxAt({0.42f, 0.14f, 0.02f}, p + glm::vec3(-side * 0.03f, 0, 0.025f), kLensWhite));
        // The upright leg starts level with the foot of the main lens and climbs at the outer end,
        // well above the housing.
        parts.push_back(
            boxAt({0.07f, 0.55f, 0.03f}, p + glm::vec3(side * 0.25f, 0.2f, 0.02f), kLensWhite));
        break;
      case Lamps::Stacked:
        parts.push_back(boxAt({0.46f, 0.32f, 0.14f}, p - glm::vec3(0, 0, 0.05f), kHousing));
        for (float dy : {-0.08f, 0.08f})
          parts.push_back(boxAt({0.38f, 0.1f, 0.02f}, p + glm::vec3(0, dy, 0.025f), kLensWhite));
        break;
    }
    // Corner indicator and a side repeater.
    parts.push_back(boxAt({0.06f, 0.12f, 0.12f},
                          {side * (d.width / 2 + 0.01f), d.lampY, d.frontZ - 0.05f}, kLensAmber));
    parts.push_back(boxAt({0.02f, 0.05f, 0.12f},
                          {side * (d.width / 2 + 0.01f), d.floorY + 0.25f, d.frontZ - 0.6f},
                          kLensAmber));
  }
  // Lenses are placed from roofMarkers, not from numbers of their own, so a change there moves
  // them too.
  for (const glm::vec3& marker : roofMarkers(d, f)) {
    parts.push_back(boxAt(kRoofMarkerSize, marker, kLensAmber));
  }
  Entry lamps("Lamps");
  lamps.mesh(group(parts), {"TruckLampLens"});
  return lamps;
}

// Origin of the mirror parts, 0.24 out from the cab's side; mirrorHousing works relative to it and
// the arms are sized for this distance.
glm::vec3 mirrorCentre(const TruckDesign& d, float side) {
  return {side * (d.width / 2 + 0.24f), d.beltY + 0.22f, d.frontZ - 0.3f};
}

// The glass faces backwards, and these signs turn both mirrors in towards the cab. The one on the
// passenger side is further from the driver and turns more.
float mirrorYaw(float side) { return side > 0 ? 24.0f : -16.0f; }

std::vector<Part> mirrorHousing(float side) {
  // Shell, and a bezel round the recess the glass lies in (the glass faces -z before the turn).
  const glm::vec3 turn{0, mirrorYaw(side), 0};
  // The bezel's centre is 8 mm further back than the glass, so its rim stands out around it.
  const float w = kMirrorGlassSize.x, h = kMirrorGlassSize.y, z = kMirrorGlassAt.z - 0.008f;
  // Rotates a part's position about the mirror's centre. The part also gets the same turn for its
  // own shape; with only one of the two, the frame would come apart.
  const auto turned = [&](glm::vec3 p) {
    return glm::angleAxis(glm::radians(turn.y), glm::vec3(0, 1, 0)) * p;
  };
  std::vector<Part> parts;
  parts.push_back(
      roundAt({w + 0.05f, h + 0.05f, 0.09f}, 0.025f, turned({0, 0, 0.012f}), kHousing, turn));
  for (float s : {-1.0f, 1.0f}) {
    // The strips are 0.025 wide, so their inner edge meets the glass and their outer edge the
    // shell.
    parts.push_back(
        boxAt({w + 0.05f, 0.025f, 0.02f}, turned({0, s * (h / 2 + 0.0125f), z}), kHousing, turn));
    parts.push_back(
        boxAt({0.025f, h + 0.05f, 0.02f}, turned({s * (w / 2 + 0.0125f), 0, z}), kHousing, turn));
    // The arms back to the door.
    parts.push_back(
        boxAt({0.22f, 0.025f, 0.025f}, {-side * 0.16f, s * (h / 2 - 0.04f), 0.02f}, kHousing));
  }
  return parts;
}

Entry cabMirrors(const TruckDesign& d, const TruckFrame&) {
  std::vector<Part> parts;
  const glm::vec4 glass{0.55f, 0.6f, 0.66f, 1};
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 at = mirrorCentre(d, side);
    parts.push_back(Part{group(mirrorHousing(side)), at, {}, glm::vec4(1), false});
    const glm::quat turn = glm::angleAxis(glm::radians(mirrorYaw(side)), glm::vec3(0, 1, 0));
    // The glass is placed in cab coordinates, so it repeats the housing's rotation by hand; both
    // take the angle from mirrorYaw and must go on doing so.
    parts.push_back(
        boxAt(kMirrorGlassSize, at + turn * kMirrorGlassAt, glass, {0, mirrorYaw(side), 0}));
    // Kerb mirror over the passenger door.
    if (side > 0)
      parts.push_back(
          roundAt({0.16f, 0.16f, 0.1f}, 0.03f, at + glm::vec3(-0.07f, -0.42f, 0.1f), kHousing));
  }
  Entry mirrors("Mirrors");
  mirrors.mesh(group(parts), {"TruckTrim"});
  return mirrors;
}

Entry cabWipers(const TruckDesign& d, const TruckFrame& f) {
  // Wipers park out of sight; the rain on the glass shows while it rains.
  const float tilt = rakeAngle(d, f);
  Entry wiper("Wiper");
  // The parent sits at the foot of the windscreen and leans with it, so for the children y runs up
  // the glass and z points out of it.
  wiper.at({0, d.beltY + 0.08f, d.frontZ - 0.06f}, {-tilt, 0, 0});
  // At rest an arm lies along the bottom of the glass pointing right; a stroke swings it up to
  // just past upright and back, 1.2 s at full speed (50 strokes a minute, 35 at the slow 0.7).
  Json sweep = componentOf("SweepAnimator");
  sweep["axis"] = {0, 0, 1};
  // Added to the resting -88 degrees, this ends the stroke at 7 degrees past upright.
  sweep["angle"] = 95;
  sweep["strokeSeconds"] = 1.2;
  // At rest the first arm reaches from -0.55 to 0.25, just short of the second pivot at 0.3, so
  // the two can lie in one line. Both get the same sweep and therefore move in parallel.
  for (const auto& [name, x] : {std::pair{"Wiper1", -0.55f}, std::pair{"Wiper2", 0.3f}}) {
    wiper.child(Entry(name)
                    .shown(false)
                    .at({x, 0, 0.02f}, {0, 0, -88})
                    .mesh(group({boxAt({0.02f, 0.8f, 0.02f}, {0, 0.4f, 0}, kBlack),
                                 boxAt({0.03f, 0.7f, 0.015f}, {0.02f, 0.45f, 0.01f}, kBlack)}),
                          {"TruckTrim"}, false)
                    .component(sweep)
                    .component(componentOf("WiperAnim")));
  }
  const float h = f.top - d.beltY;
  // The rain layer lies nearer the glass than the wiper arms, 0.01 out against their 0.02.
  wiper.child(
      Entry("Rain")
          .shown(false)
          .at({0, h / 2 - 0.05f, 0.01f})
          .mesh(group({boxAt({glassWidth(d) - 0.2f, h - 0.2f, 0.005f}, {0, 0, 0}, glm::vec4(1))}),
                {"TruckRainDrops"}, false));
  // Rain on the two side windows. The positive tilt cancels the parent's lean, so these panes
  // stand upright like the doors.
  wiper.child(
      Entry("Rain2")
          .shown(false)
          .at({0, 0, -0.7f}, {tilt, 0, 0})
          .mesh(
              group({boxAt({0.005f, h - 0.3f, 0.8f}, {-glassWidth(d) / 2, h / 2, 0}, glm::vec4(1)),
                     boxAt({0.005f, h - 0.3f, 0.8f}, {glassWidth(d) / 2, h / 2, 0}, glm::vec4(1))}),
              {"TruckRainDrops"}, false));
  return wiper;
}

}  // namespace lh::truck
