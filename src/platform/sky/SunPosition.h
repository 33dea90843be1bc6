#pragma once
// Where the sun and moon stand for a local date and time at a place on Earth, in world space:
// north is +z (forward), east is +x, up is +y. Accurate to a fraction of a degree, which is far
// more than the sky needs, and cheap enough to run every frame.
#include "platform/core/Clock.h"

#include <glm/vec3.hpp>

namespace lh::sky {

struct Place {
  float latitude = 50.5f;   // degrees north: the middle of the game's map
  float longitude = 11.0f;  // degrees east
  float utcOffsetHours = 1.0f;
};

struct Bearing {
  glm::vec3 direction{0, 1, 0};  // unit vector from the viewer towards the body
  float elevation = 90;          // degrees above the horizon
  float azimuth = 0;             // degrees clockwise from north
};

// The sun at a local date and time.
Bearing sun(const clock::DateTime& local, const Place& place);

// The moon, from a simple model: it trails the sun by the lunar phase (new moon with the sun,
// full moon opposite), on the same daily arc.
Bearing moon(const clock::DateTime& local, const Place& place);

// Phase of the moon from 0 (new) through 0.5 (full) to 1, from a known new moon.
float moonPhase(const clock::DateTime& local);

// 0 at night (sun 6 degrees or more below the horizon), 1 in full day (sun 6 degrees or more
// above), smooth in between.
float dayFactor(float sunElevationDegrees);

}  // namespace lh::sky
