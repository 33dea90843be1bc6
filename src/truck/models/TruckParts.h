#pragma once
// The pieces of a tractor, one builder each (internal to the model builders).
#include "truck/models/TruckModel.h"

namespace lh::truck {

// Vertex tints on painted meshes: 1 takes the paint, dark tints read as plastic and steel.
inline const glm::vec4 kPaint{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kBlack{0.07f, 0.07f, 0.075f, 1.0f};
inline const glm::vec4 kLensWhite{0.95f, 0.95f, 0.9f, 1.0f};
inline const glm::vec4 kLensAmber{1.0f, 0.55f, 0.08f, 1.0f};
inline const glm::vec4 kLensRed{0.8f, 0.06f, 0.05f, 1.0f};
inline const glm::vec4 kHousing{0.1f, 0.1f, 0.11f, 1.0f};

// Centres of the two headlamps (x of the right one; the left one mirrors it).
glm::vec3 headlampCentre(const TruckDesign& d);
// Size of a headlamp's lit face for the design's lamp style.
glm::vec2 headlampFace(const TruckDesign& d);
// Centres of the amber marker lamps across the roof front.
std::vector<glm::vec3> roofMarkers(const TruckDesign& d, const TruckFrame& f);
inline const glm::vec3 kRoofMarkerSize{0.09f, 0.05f, 0.04f};

// Width of the cab's glasshouse, and how far its windscreen leans back from upright (degrees).
float glassWidth(const TruckDesign& d);
float rakeAngle(const TruckDesign& d, const TruckFrame& f);

// The driver's eye point "CameraPos/1".
glm::vec3 eyePoint(const TruckDesign& d);

// The big outside mirrors: where each hangs (side -1 left, 1 right), how far it is turned
// toward the driver (degrees about y), and its housing around the glass, in the mirror's frame.
inline const glm::vec3 kMirrorGlassSize{0.1f, 0.38f, 0.006f};
inline const glm::vec3 kMirrorGlassAt{0, 0, -0.036f};  // before the turn toward the driver
glm::vec3 mirrorCentre(const TruckDesign& d, float side);
float mirrorYaw(float side);
std::vector<Part> mirrorHousing(float side);

Json cabShell(const TruckDesign& d, const TruckFrame& f);
Entry cabGlass(const TruckDesign& d, const TruckFrame& f);
Entry cabGrille(const TruckDesign& d, const TruckFrame& f);
Entry cabLamps(const TruckDesign& d, const TruckFrame& f);
Entry cabMirrors(const TruckDesign& d, const TruckFrame& f);
Entry cabInterior(const TruckDesign& d, const TruckFrame& f);
// The wipers and the rain on the windscreen, parked under the cab's interior.
Entry cabWipers(const TruckDesign& d, const TruckFrame& f);
// The instrument cluster "Canvas" at `at`, leaning back by `tilt` degrees to face the driver.
Entry cabGauges(glm::vec3 at, float tilt);

}  // namespace lh::truck
