// The cab's instrument cluster: a rev counter and a speedometer with their scales, numerals and
// warning lamps, drawn as one mesh, and the two needles the dashboard turns. The scales follow
// the dashboard's needle formulas: the speed needle stands at 136 - 1.6 x km/h degrees, the rev
// needle at 100 - rpm / 70 degrees, both counted anticlockwise from straight up as the driver
// sees them.
#include <cmath>
#include <string>

#include "truck/models/TruckParts.h"

namespace lh::truck {

namespace {

const glm::vec4 kFace{0.03f, 0.03f, 0.035f, 1}, kBezel{0.2f, 0.2f, 0.22f, 1},
    kMark{0.95f, 0.95f, 0.92f, 1}, kEconomy{0.2f, 0.85f, 0.3f, 1}, kRedZone{0.95f, 0.15f, 0.1f, 1},
    kNeedle{1.0f, 0.4f, 0.08f, 1}, kLampOff{0.06f, 0.09f, 0.07f, 1};
constexpr float kDialRadius = 0.085f;
constexpr float kRevDialX = -0.1f, kSpeedDialX = 0.1f;

float speedAngle(float kmh) { return 136.0f - 1.6f * kmh; }
float revAngle(float rpm) { return 100.0f - rpm / 70.0f; }

// Where a needle at `angle` degrees (anticlockwise from up) points, `radius` from its pivot.
glm::vec2 onDial(float angle, float radius) {
  const float a = glm::radians(angle);
  return {-std::sin(a) * radius, std::cos(a) * radius};
}

Part quadAt(glm::vec2 size, glm::vec3 position, glm::vec4 tint, float roll = 0) {
  return Part{{{"shape", "quad"}, {"size", {rounded(size.x), rounded(size.y)}}},
              position,
              {0, 0, roll},
              tint};
}

// A number in seven-segment digits, upright, centred on `centre`, facing the driver.
void addNumber(std::vector<Part>& parts, const std::string& text, glm::vec2 centre, float height) {
  // Segments a b c d e f g, one bit each, for the digits 0 to 9.
  static const int kSegments[] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const float w = height * 0.55f, t = height * 0.15f, pitch = w + t * 1.6f;
  const float z = -0.002f;
  float x = centre.x - pitch * float(text.size() - 1) / 2;
  for (char c : text) {
    const int bits = kSegments[c - '0'];
    const struct {
      glm::vec2 at, size;
    } segment[] = {{{0, height / 2}, {w, t}},
                   {{w / 2, height / 4}, {t, height / 2}},
                   {{w / 2, -height / 4}, {t, height / 2}},
                   {{0, -height / 2}, {w, t}},
                   {{-w / 2, -height / 4}, {t, height / 2}},
                   {{-w / 2, height / 4}, {t, height / 2}},
                   {{0, 0}, {w, t}}};
    for (int s = 0; s < 7; ++s) {
      if (bits & (1 << s))
        parts.push_back(
            quadAt(segment[s].size, {x + segment[s].at.x, centre.y + segment[s].at.y, z}, kMark));
    }
    x += pitch;
  }
}

// A tick on the scale: from `inner` to the dial's rim at `angle`.
void addTick(std::vector<Part>& parts, glm::vec2 pivot, float angle, float inner, float width,
             glm::vec4 tint) {
  const float outer = kDialRadius - 0.006f;
  const glm::vec2 middle = pivot + onDial(angle, (inner + outer) / 2);
  parts.push_back(quadAt({width, outer - inner}, {middle.x, middle.y, -0.002f}, tint, angle));
}

// A coloured band along the scale between two angles.
void addBand(std::vector<Part>& parts, glm::vec2 pivot, float from, float to, glm::vec4 tint) {
  const int steps = std::max(1, int(std::abs(to - from) / 3.0f));
  const float radius = kDialRadius - 0.016f, arc = glm::radians(std::abs(to - from)) * radius;
  for (int i = 0; i < steps; ++i) {
    const float angle = from + (to - from) * (float(i) + 0.5f) / float(steps);
    const glm::vec2 at = pivot + onDial(angle, radius);
    parts.push_back(
        quadAt({arc / float(steps) * 1.15f, 0.005f}, {at.x, at.y, -0.0015f}, tint, angle));
  }
}

void addDialFace(std::vector<Part>& parts, glm::vec2 pivot) {
  parts.push_back(Part{
      cylinder(kDialRadius + 0.008f, 0.012f, "z", 28), {pivot.x, pivot.y, 0.008f}, {}, kBezel});
  // The face's front lies at -0.001, behind the markings at -0.002.
  parts.push_back(
      Part{cylinder(kDialRadius, 0.004f, "z", 28), {pivot.x, pivot.y, 0.001f}, {}, kFace});
  // The cap over the needle's pivot, in front of the needle.
  parts.push_back(Part{cylinder(0.009f, 0.004f, "z", 10), {pivot.x, pivot.y, -0.016f}, {}, kBezel});
}

void addSpeedScale(std::vector<Part>& parts) {
  const glm::vec2 pivot{kSpeedDialX, 0};
  addDialFace(parts, pivot);
  for (int kmh = 0; kmh <= 160; kmh += 10) {
    const bool major = kmh % 20 == 0;
    addTick(parts, pivot, speedAngle(float(kmh)), major ? 0.063f : 0.07f, major ? 0.003f : 0.0018f,
            kMark);
    if (major)
      addNumber(parts, std::to_string(kmh), pivot + onDial(speedAngle(float(kmh)), 0.05f), 0.011f);
  }
  // Where the limiter holds a lorry in Europe.
  addBand(parts, pivot, speedAngle(80), speedAngle(90), kRedZone);
}

void addRevScale(std::vector<Part>& parts) {
  const glm::vec2 pivot{kRevDialX, 0};
  addDialFace(parts, pivot);
  for (int rpm = 0; rpm <= 3000; rpm += 250) {
    const bool major = rpm % 1000 == 0, half = rpm % 500 == 0;
    addTick(parts, pivot, revAngle(float(rpm)),
            major  ? 0.06f
            : half ? 0.066f
                   : 0.071f,
            major ? 0.003f : 0.0018f, rpm >= 2500 ? kRedZone : kMark);
    if (major)
      addNumber(parts, std::to_string(rpm / 1000), pivot + onDial(revAngle(float(rpm)), 0.047f),
                0.012f);
  }
  // The band of best pull and least fuel, where a driver keeps the revs, and the red line.
  addBand(parts, pivot, revAngle(1000), revAngle(1500), kEconomy);
  addBand(parts, pivot, revAngle(2500), revAngle(3000), kRedZone);
}

// The warning lamps' places: dark when off, the lit lamp shows over them.
struct Lamp {
  const char* name;
  glm::vec2 at;
  glm::vec4 color;
  bool arrow;
  float side;
};
const Lamp kLamps[] = {{"IndicatorLeft", {-0.022f, 0.07f}, {0.2f, 1, 0.3f, 1}, true, -1},
                       {"IndicatorRight", {0.022f, 0.07f}, {0.2f, 1, 0.3f, 1}, true, 1},
                       {"HeadLight", {kRevDialX + 0.035f, -0.04f}, {0.2f, 1, 0.3f, 1}, false, 0},
                       {"HighBeam", {kRevDialX + 0.06f, -0.02f}, {0.25f, 0.45f, 1, 1}, false, 0}};

Part lampShape(const Lamp& lamp, float z, glm::vec4 tint) {
  if (lamp.arrow) {
    // A triangle pointing the way the indicator blinks.
    return Part{cylinder(0.011f, 0.003f, "z", 3),
                {lamp.at.x, lamp.at.y, z},
                {0, 0, lamp.side > 0 ? -90.0f : 90.0f},
                tint};
  }
  return Part{cylinder(0.008f, 0.003f, "z", 10), {lamp.at.x, lamp.at.y, z}, {}, tint};
}

}  // namespace

Entry cabGauges(glm::vec3 at, float tilt) {
  std::vector<Part> dials;
  // The cluster's black panel behind both dials.
  dials.push_back(roundAt({0.44f, 0.2f, 0.02f}, 0.008f, {0, 0, 0.012f}, kFace));
  addRevScale(dials);
  addSpeedScale(dials);
  for (const Lamp& lamp : kLamps) dials.push_back(lampShape(lamp, -0.0015f, kLampOff));
  Entry canvas("Canvas");
  canvas.at(at, {tilt, 0, 0});
  canvas.component(componentOf("CabDashLights"));
  canvas.child(Entry("Dials").mesh(group(dials), {"TruckGauge"}, false));
  // The dashboard turns the needles about their own z; each points up at rest and has a short
  // tail behind the pivot.
  for (const auto& [name, x] :
       {std::pair{"RpmNeedle", kRevDialX}, std::pair{"KmhNeedle", kSpeedDialX}}) {
    canvas.child(Entry(name)
                     .at({x, 0, -0.008f})
                     .mesh(group({quadAt({0.005f, 0.088f}, {0, 0.029f, 0}, kNeedle),
                                  quadAt({0.003f, 0.01f}, {0, 0.077f, -0.0005f}, kMark)}),
                           {"TruckGauge"}, false));
  }
  Entry lamps("Lamps");
  for (const Lamp& lamp : kLamps) {
    lamps.child(Entry(lamp.name).shown(false).mesh(group({lampShape(lamp, -0.003f, lamp.color)}),
                                                   {"TruckDashLamp"}, false));
  }
  canvas.child(lamps);
  return canvas;
}

}  // namespace lh::truck
