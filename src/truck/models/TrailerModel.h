#pragma once
// Builds a trailer resource ("Trailer/<name>") from its design: running gear and frame shared by
// all, the load body that makes each kind recognisable, lamps, colliders and hitch points.
#include "truck/models/Designs.h"
#include "truck/models/ModelJson.h"

namespace lh::truck {

// Measures shared by a trailer's builders; z 0 is the middle of the trailer.
struct TrailerFrame {
  float front, rear, kingpin, firstAxle;
  float width = 2.55f;
  explicit TrailerFrame(const TrailerDesign& d);
};

Json trailerResource(const TrailerDesign& design);

// The load body of each kind (Chassis/Body and its parts), in TrailerBodies.cpp.
Entry trailerBody(const TrailerDesign& design, const TrailerFrame& frame);

}  // namespace lh::truck
