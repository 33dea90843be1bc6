// The load bodies: what makes a curtain-sider, a tanker or a log trailer recognisable at a glance.
#include <cmath>

#include "truck/models/TrailerModel.h"

namespace lh::truck {

namespace {

// Scales the colour and leaves alpha alone. Nothing is clamped, so keep k at or below 1 for bright
// paints.
glm::vec4 shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Parts sorted by material: each list becomes one mesh with one material. The colours come from
// the parts' tints, so a part moved to another list keeps its tint but changes its gloss.
struct Body {
  std::vector<Part> paint;  // Chassis/Body itself
  std::vector<Part> metal;  // polished parts, a child "Metal"
  std::vector<Part> load;   // cargo, a child "Load"
};

// The closed box shared by curtain-sider, container and reefer. With ribs it gets close-set ribs
// in darker paint, without them wider-spaced posts in the second colour.
void boxBody(const TrailerDesign& d, const TrailerFrame& f, Body& b, bool ribs) {
  const float len = d.length - 0.1f, y = d.deckY + d.height / 2;
  b.paint.push_back(roundAt({f.width, d.height, len}, 0.05f, {0, y, 0}, d.paint));
  b.paint.push_back(
      boxAt({f.width + 0.02f, 0.12f, len}, {0, d.deckY + d.height - 0.06f, 0}, d.second));
  // Centred half its own height above the deck, so it rests on it. Both rails are 2 cm wider than
  // the box and stand 1 cm proud of each side.
  b.paint.push_back(boxAt({f.width + 0.02f, 0.16f, len}, {0, d.deckY + 0.08f, 0}, d.second));
  // A 13.6 m design has len 13.5, which gives 38 bays with ribs or 11 without. The loop skips both
  // ends, so that is 37 ribs or 10 posts a side, and a very short body simply gets none.
  const int n = ribs ? int(len / 0.35f) : int(len / 1.2f);
  for (int i = 1; i < n; ++i) {
    const float z = -len / 2 + len * float(i) / float(n);
    for (float side : {-1.0f, 1.0f})
      b.paint.push_back(boxAt({0.03f, d.height - 0.1f, ribs ? 0.06f : 0.05f},
                              {side * (f.width / 2 + 0.01f), y, z},
                              ribs ? shade(d.paint, 0.8f) : d.second));
  }
  // Rear doors: frame, centre seam and locking bars.
  b.paint.push_back(
      boxAt({f.width, d.height, 0.04f}, {0, y, f.rear + 0.03f}, shade(d.paint, 0.92f)));
  // The bars are centred on the rear plane and reach 3.5 cm further back than the door panel, so
  // they stand out from it.
  for (float x : {-0.9f, -0.35f, 0.35f, 0.9f})
    b.metal.push_back(boxAt({0.04f, d.height - 0.2f, 0.05f}, {x, y, f.rear - 0.0f}, glm::vec4(1)));
}

// The length is that of the straight barrel; the two end caps add 0.4 m each. The callers choose
// radius and centre height, so the design's height has no effect on a tank.
void tankBody(const TrailerDesign& d, const TrailerFrame& f, Body& b, float radius, float centreY,
              float length) {
  b.metal.push_back(Part{cylinder(radius, length, "z", 20), {0, centreY, 0}, {}, d.paint});
  // Each cap is 0.4 m long and centred 0.2 m past the barrel, so it starts where the barrel ends.
  // The rear one is turned half round to mirror the front.
  for (float side : {-1.0f, 1.0f})
    b.metal.push_back(Part{cone(radius, radius * 0.55f, 0.4f, "z", 20),
                           {0, centreY, side * (length / 2 + 0.2f)},
                           {side < 0 ? 180.0f : 0.0f, 0, 0},
                           d.paint});
  // Walkway, hatches and a rear ladder.
  b.paint.push_back(
      boxAt({0.5f, 0.05f, length * 0.8f}, {0, centreY + radius + 0.03f, 0}, d.second));
  // Hatches sit at -0.3, 0 and 0.3 of the length, for example -3.72, 0 and 3.72 on a 12.4 m
  // barrel, within the walkway's 0.8.
  for (int i = 0; i < 3; ++i)
    b.metal.push_back(Part{cylinder(0.25f, 0.12f, "y", 12),
                           {0, centreY + radius + 0.08f, -length * 0.3f + length * 0.3f * float(i)},
                           {},
                           d.paint});
  b.paint.push_back(boxAt({0.4f, radius * 2, 0.04f}, {0.5f, centreY, f.rear + 0.45f}, d.second));
  // Cradle from the frame to the tank.
  b.paint.push_back(boxAt({1.2f, centreY - d.deckY, length * 0.9f},
                          {0, (centreY + d.deckY) / 2 - 0.2f, 0}, d.second));
}

void logs(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  b.paint.push_back(
      boxAt({f.width, 0.12f, d.length - 0.2f}, {0, d.deckY + 0.06f, 0}, shade(d.paint, 0.8f)));
  const float len = d.length - 0.4f;
  const int stakes = 5;
  for (int i = 0; i < stakes; ++i) {
    // Dividing by stakes - 1 puts a stake at each end: a 13.6 m trailer has them at -6.6, -3.3, 0,
    // 3.3 and 6.6. It needs at least two stakes.
    const float z = -len / 2 + len * float(i) / float(stakes - 1);
    for (float side : {-1.0f, 1.0f})
      b.paint.push_back(boxAt({0.12f, d.height, 0.12f},
                              {side * (f.width / 2 - 0.06f), d.deckY + d.height / 2, z}, d.paint));
  }
  // The front wall is 0.2 m taller than the stakes; raising its centre by half of that keeps its
  // foot on the deck.
  b.paint.push_back(boxAt({f.width, d.height + 0.2f, 0.12f},
                          {0, d.deckY + d.height / 2 + 0.1f, f.front - 0.15f}, d.paint));
  const float r = 0.2f;
  // Two bundles, each centred on its half of the deck. The logs are 0.25 m shorter than that half,
  // which leaves the same gap between the bundles.
  for (int bundle = 0; bundle < 2; ++bundle) {
    const float z = bundle == 0 ? len / 4 : -len / 4;
    int row = 0;
    for (int count : {5, 5, 4, 3}) {
      for (int i = 0; i < count; ++i) {
        // Centres each row on x 0 with logs 0.41 m apart, 1 cm more than their diameter. Five logs
        // run from -0.82 to 0.82; a row of four starts at -0.615 and so lies over the gaps below.
        const float x = (float(i) - float(count - 1) / 2) * 2.05f * r;
        // Cycles through 0.85, 0.925 and 1.0 along and up the pile, so neighbouring logs differ
        // without random numbers.
        const float shadeK = 0.85f + 0.15f * float((i + row) % 3) / 2.0f;
        // Rows rise by 0.35 m, less than the 0.4 m diameter, so the pile looks settled.
        b.load.push_back(Part{cylinder(r, len / 2 - 0.25f, "z", 9),
                              {x, d.deckY + 0.12f + r + row * 1.75f * r, z},
                              {},
                              shade(d.second, shadeK)});
      }
      ++row;
    }
  }
}

// The position is the point on the deck under the middle of the car: the wheels' centre height
// equals their radius, so they touch it.
void car(Body& b, glm::vec3 at, glm::vec4 paint) {
  b.load.push_back(roundAt({1.75f, 0.6f, 4.2f}, 0.15f, at + glm::vec3(0, 0.55f, 0), paint));
  b.load.push_back(roundAt({1.5f, 0.5f, 2.0f}, 0.18f, at + glm::vec3(0, 1.05f, -0.2f), paint));
  // The glass is one dark box 2 cm wider than the cabin, so it shows as side windows, and lower
  // than the cabin, so the roof keeps its paint.
  b.load.push_back(
      boxAt({1.52f, 0.35f, 1.9f}, at + glm::vec3(0, 1.07f, -0.2f), {0.15f, 0.18f, 0.22f, 1}));
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.35f, 1.35f})
      b.load.push_back(Part{cylinder(0.32f, 0.22f, "x", 10),
                            at + glm::vec3(x, 0.32f, z),
                            {},
                            {0.08f, 0.08f, 0.08f, 1}});
}

// The upper deck is a fixed 1.75 m above the lower one, whatever the design's height. The cars are
// 1.3 m tall, so check that gap when changing either.
void carTransporter(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  const float len = d.length - 0.3f, upper = d.deckY + 1.75f;
  for (float side : {-1.0f, 1.0f}) {
    b.paint.push_back(
        boxAt({0.1f, 0.15f, len}, {side * (f.width / 2 - 0.05f), d.deckY, 0}, d.paint));
    b.paint.push_back(boxAt({0.1f, 0.15f, len}, {side * (f.width / 2 - 0.05f), upper, 0}, d.paint));
    for (int i = 0; i < 6; ++i)
      b.paint.push_back(boxAt(
          {0.1f, upper - d.deckY, 0.12f},
          {side * (f.width / 2 - 0.05f), (upper + d.deckY) / 2, -len / 2 + len * float(i) / 5.0f},
          d.paint));
  }
  b.paint.push_back(
      boxAt({f.width - 0.2f, 0.05f, len}, {0, upper - 0.05f, 0}, shade(d.second, 0.6f)));
  b.paint.push_back(
      boxAt({f.width - 0.2f, 0.05f, len}, {0, d.deckY - 0.02f, 0}, shade(d.second, 0.6f)));
  const glm::vec4 paints[] = {{0.8f, 0.1f, 0.1f, 1},   {0.1f, 0.3f, 0.75f, 1},
                              {0.9f, 0.9f, 0.92f, 1},  {0.15f, 0.15f, 0.17f, 1},
                              {0.85f, 0.75f, 0.1f, 1}, {0.55f, 0.58f, 0.62f, 1}};
  for (int i = 0; i < 3; ++i) {
    // Cars are 4.2 m long and 4.5 m apart, which leaves 0.3 m between them. On a 13.6 m trailer
    // the lower ones stand at 4.25, -0.25 and -4.75; the spacing does not shrink with a shorter
    // design.
    const float z = len / 2 - 2.4f - float(i) * 4.5f;
    car(b, {0, d.deckY, z}, paints[i]);
    // The second half of the paints goes to the upper deck, whose cars stand half a metre further
    // back.
    car(b, {0, upper, z - 0.5f}, paints[i + 3]);
  }
}

// Four thin walls and a floor. The gravel is a unit sphere squashed to a half height of 0.35 m and
// centred 0.15 m below the rim, so 0.2 m of it shows over the walls.
void openTop(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  const float len = d.length - 0.1f, y = d.deckY + d.height / 2;
  for (float side : {-1.0f, 1.0f}) {
    b.paint.push_back(boxAt({0.06f, d.height, len}, {side * (f.width / 2 - 0.03f), y, 0}, d.paint));
    // Here side picks front or back instead of left or right, so one loop makes all four walls.
    b.paint.push_back(boxAt({f.width, d.height, 0.06f}, {0, y, side * (len / 2 - 0.03f)}, d.paint));
    // The half step centres each rib in its tenth of the length, which keeps ribs off the corners.
    for (int i = 0; i < 10; ++i)
      b.paint.push_back(
          boxAt({0.05f, d.height, 0.08f},
                {side * (f.width / 2 + 0.01f), y, -len / 2 + len * (float(i) + 0.5f) / 10.0f},
                shade(d.paint, 0.75f)));
  }
  b.paint.push_back(boxAt({f.width, 0.08f, len}, {0, d.deckY + 0.04f, 0}, shade(d.paint, 0.6f)));
  // A heap of gravel showing over the walls.
  b.load.push_back(Part{sphere(1.0f, 10, 5),
                        {0, d.deckY + d.height - 0.15f, 0},
                        {},
                        d.second,
                        true,
                        {1.15f, 0.35f, len / 2 - 0.2f}});
}

// Three pieces from front to back: a raised neck over the coupling, a sloping plate and the low
// deck. The neck's underside is at 1.225 m, just clear of the coupling plate at 1.17 m. The neck
// ends 2 m behind the kingpin, and the other pieces are placed from there.
void gooseneck(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  const float neckTop = kFifthWheelHeight + 0.35f, neckEnd = f.kingpin - 2.0f;
  b.paint.push_back(boxAt({f.width - 0.3f, neckTop - kFifthWheelHeight - 0.05f, f.front - neckEnd},
                          {0, (neckTop + kFifthWheelHeight) / 2 + 0.03f, (f.front + neckEnd) / 2},
                          d.paint));
  b.paint.push_back(boxAt({f.width - 0.3f, 0.12f, 1.3f},
                          {0, (neckTop + d.deckY) / 2, neckEnd - 0.45f}, d.paint, {-32, 0, 0}));
  // Stops 1 m behind the end of the neck to leave room for the slope, with its top face exactly at
  // deckY.
  b.paint.push_back(boxAt({f.width, 0.14f, neckEnd - f.rear - 1.0f},
                          {0, d.deckY - 0.07f, (neckEnd - 1.0f + f.rear) / 2}, d.paint));
  // A tracked excavator on the low deck.
  const glm::vec4 yellow{0.9f, 0.72f, 0.1f, 1}, track{0.12f, 0.12f, 0.12f, 1};
  // The excavator is built up from these two values, so changing them moves it as a whole. Tracks
  // reach 0.7 m, the body stands on them up to 1.6 m, and the cab starts there.
  const float base = d.deckY, z = -1.5f;
  for (float side : {-1.0f, 1.0f})
    b.load.push_back(roundAt({0.55f, 0.7f, 3.6f}, 0.25f, {side * 0.85f, base + 0.35f, z}, track));
  b.load.push_back(boxAt({2.3f, 0.9f, 2.6f}, {0, base + 1.15f, z - 0.3f}, yellow));
  b.load.push_back(
      boxAt({0.9f, 0.9f, 0.9f}, {-0.55f, base + 2.05f, z + 0.5f}, {0.2f, 0.22f, 0.25f, 1}));
  b.load.push_back(boxAt({0.35f, 0.35f, 3.2f}, {0.4f, base + 1.9f, z + 2.2f}, yellow, {20, 0, 0}));
  b.load.push_back(boxAt({0.3f, 1.6f, 0.3f}, {0.4f, base + 1.1f, z + 3.6f}, yellow, {-15, 0, 0}));
}

// The body is 1 m shorter than the trailer and shifted back 0.3 m, which leaves room in front for
// the upright cylinder.
void tipper(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  const float len = d.length - 1.0f, y = d.deckY + d.height / 2 + 0.1f;
  b.paint.push_back(roundAt({f.width - 0.05f, d.height, len}, 0.55f, {0, y, -0.3f}, d.paint));
  b.paint.push_back(
      boxAt({f.width + 0.02f, 0.14f, len}, {0, d.deckY + d.height - 0.1f, -0.3f}, d.second));
  // The front wall is 0.3 m taller than the body, with its centre raised by half of that so the
  // undersides stay level.
  b.paint.push_back(
      boxAt({f.width - 0.1f, d.height + 0.3f, 0.1f}, {0, y + 0.15f, len / 2 - 0.3f}, d.paint));
  b.metal.push_back(
      Part{cylinder(0.14f, d.height + 0.2f, "y", 12), {0, y, len / 2 + 0.05f}, {}, glm::vec4(1)});
  // The body's top is 0.1 m above this centre and the heap's half height is 0.3 m, so 0.2 m shows.
  // The bare true fills the tinted field, which has to be given to reach scale.
  b.load.push_back(Part{sphere(1.0f, 10, 5),
                        {0, d.deckY + d.height, -0.3f},
                        {},
                        {0.45f, 0.36f, 0.26f, 1},
                        true,
                        {1.1f, 0.3f, len / 2 - 0.3f}});
}

// Like the gooseneck, but the main deck runs straight up to the end of the neck with no slope
// between them.
void heavy(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  const float neckTop = kFifthWheelHeight + 0.4f, neckEnd = f.kingpin - 2.2f;
  b.paint.push_back(boxAt({f.width - 0.4f, neckTop - kFifthWheelHeight, f.front - neckEnd},
                          {0, (neckTop + kFifthWheelHeight) / 2 + 0.04f, (f.front + neckEnd) / 2},
                          d.paint));
  b.paint.push_back(boxAt({f.width, 0.25f, neckEnd - f.rear},
                          {0, d.deckY - 0.12f, (neckEnd + f.rear) / 2}, d.paint));
  // Transformer with radiator fins, blocked on timbers.
  const glm::vec4 body = d.second;
  // The load starts on top of the 0.2 m timbers, so their thickness and this offset must change
  // together.
  const float base = d.deckY + 0.2f, z = -1.2f;
  b.load.push_back(boxAt({2.8f, 0.2f, 5.2f}, {0, d.deckY + 0.1f, z}, {0.45f, 0.32f, 0.2f, 1}));
  b.load.push_back(boxAt({2.6f, d.height, 4.6f}, {0, base + d.height / 2, z}, body));
  // Dividing by 7 spreads the eight fins evenly from 2 m behind the load's centre to 2 m ahead of
  // it.
  for (int i = 0; i < 8; ++i)
    for (float side : {-1.0f, 1.0f})
      b.load.push_back(boxAt({0.25f, d.height - 0.5f, 0.08f},
                             {side * 1.42f, base + d.height / 2, z - 2.0f + 4.0f * float(i) / 7.0f},
                             shade(body, 0.8f)));
  for (float x : {-0.7f, 0.0f, 0.7f})
    b.load.push_back(Part{cylinder(0.14f, 0.8f, "y", 10),
                          {x, base + d.height + 0.4f, z + 1.2f},
                          {},
                          {0.75f, 0.55f, 0.4f, 1}});
  // Oversize boards front and rear.
  for (float at : {f.front - 0.3f, f.rear + 0.05f}) {
    // The sign of the position tells front from rear, so the trailer's origin must lie between its
    // ends. The front board is set above the neck, the rear one above the deck.
    const float y = at > 0 ? neckTop + 0.6f : d.deckY + 0.9f;
    b.paint.push_back(boxAt({f.width - 0.2f, 0.45f, 0.03f}, {0, y, at}, {0.95f, 0.8f, 0.1f, 1}));
    // The stripes are 5 mm thicker than the board, so they show on both faces.
    for (int i = 0; i < 5; ++i)
      b.paint.push_back(boxAt({0.18f, 0.45f, 0.035f}, {-1.1f + 0.55f * float(i), y, at},
                              {0.85f, 0.1f, 0.08f, 1}, {0, 0, 30}));
  }
}

// The beams have fixed sizes and places, and the design's height is not used. The bundles reach
// from z 4.6 to -6.6, which just fits a 13.6 m bed.
void flatBed(const TrailerDesign& d, const TrailerFrame& f, Body& b) {
  b.paint.push_back(boxAt({f.width, 0.12f, d.length - 0.1f}, {0, d.deckY + 0.06f, 0}, d.second));
  b.paint.push_back(boxAt({f.width, 1.2f, 0.1f}, {0, d.deckY + 0.6f, f.front - 0.1f}, d.paint));
  for (float side : {-1.0f, 1.0f})
    b.paint.push_back(
        boxAt({0.06f, 0.2f, d.length - 0.1f}, {side * (f.width / 2 - 0.03f), d.deckY, 0}, d.paint));
  // Bundles of steel beams, strapped.
  for (float z : {3.0f, -1.0f, -5.0f}) {
    for (int i = 0; i < 3; ++i)
      b.load.push_back(boxAt({0.55f, 0.3f, 3.2f}, {-0.65f + 0.65f * float(i), d.deckY + 0.3f, z},
                             {0.42f, 0.44f, 0.47f, 1}));
    // The upper beams start at 0.45 m above the deck, exactly where the lower layer ends.
    b.load.push_back(
        boxAt({0.45f, 0.3f, 3.2f}, {-0.3f, d.deckY + 0.6f, z}, {0.42f, 0.44f, 0.47f, 1}));
    b.load.push_back(
        boxAt({0.45f, 0.3f, 3.2f}, {0.3f, d.deckY + 0.6f, z}, {0.38f, 0.4f, 0.43f, 1}));
    // Each strap is one thin slab through the whole bundle, slightly higher and wider than the
    // steel, so only its edges show as a band.
    for (float dz : {-1.0f, 1.0f})
      b.load.push_back(boxAt({f.width + 0.02f, 0.8f, 0.05f}, {0, d.deckY + 0.4f, z + dz},
                             {0.9f, 0.55f, 0.1f, 1}));
  }
}

}  // namespace

// Fills the three lists according to the kind, then turns them into meshes. A new kind needs its
// own case here, since without one the body would be an empty group.
Entry trailerBody(const TrailerDesign& d, const TrailerFrame& f) {
  Body b;
  switch (d.kind) {
    case TrailerKind::Curtain:
      boxBody(d, f, b, false);
      break;
    case TrailerKind::Container:
      boxBody(d, f, b, true);
      break;
    case TrailerKind::Reefer:
      boxBody(d, f, b, false);
      b.paint.push_back(roundAt({1.9f, 1.5f, 0.45f}, 0.08f,
                                {0, d.deckY + d.height - 0.9f, f.front + 0.2f},
                                {0.25f, 0.26f, 0.28f, 1}));
      // The slats stand 1.5 cm proud of the cooling unit's front face, so move them along with the
      // unit.
      for (int i = 0; i < 5; ++i)
        b.paint.push_back(boxAt({1.6f, 0.05f, 0.02f},
                                {0, d.deckY + d.height - 1.4f + 0.2f * float(i), f.front + 0.43f},
                                {0.1f, 0.1f, 0.1f, 1}));
      break;
    case TrailerKind::FoodTank:
      // The centre is 5 cm higher above the deck than the radius, so the barrel just clears the
      // deck.
      tankBody(d, f, b, 1.05f, d.deckY + 1.1f, d.length - 1.2f);
      break;
    case TrailerKind::CementTank:
      tankBody(d, f, b, 1.15f, d.deckY + 1.3f, d.length - 1.4f);
      // Three funnels under the barrel, 0.9 m tall and centred 0.2 m above the deck, so they reach
      // 0.25 m below its top.
      for (float z : {-2.6f, 0.0f, 2.6f})
        b.metal.push_back(
            Part{cone(0.22f, 1.0f, 0.9f, "y", 16), {0, d.deckY + 0.2f, z}, {}, d.paint});
      break;
    case TrailerKind::Logs:
      logs(d, f, b);
      break;
    case TrailerKind::Flat:
      flatBed(d, f, b);
      break;
    case TrailerKind::Cars:
      carTransporter(d, f, b);
      break;
    case TrailerKind::OpenTop:
      openTop(d, f, b);
      break;
    case TrailerKind::Gooseneck:
      gooseneck(d, f, b);
      break;
    case TrailerKind::Tipper:
      tipper(d, f, b);
      break;
    case TrailerKind::Heavy:
      heavy(d, f, b);
      break;
  }
  Entry body("Body");
  body.mesh(group(b.paint), {"TrailerBody"});
  // Metal and load are children because they need materials of their own. They are skipped when
  // empty, while the painted mesh is written regardless.
  if (!b.metal.empty()) body.child(Entry("Metal").mesh(group(b.metal), {"TrailerMetal"}));
  if (!b.load.empty()) body.child(Entry("Load").mesh(group(b.load), {"TrailerLoad"}));
  return body;
}

}  // namespace lh::truck
