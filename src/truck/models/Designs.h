#pragma once
// The data that makes each truck and trailer model what it is. The builders turn one design
// into a resource tree; seven trucks and twelve trailers differ only in these records.
// Lengths are metres in the model's frame: ground at y 0, x to the right, z forward.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace lh::truck {

enum class Roof { Flat, High, Deflector, Dome };
enum class Grille { Slats, Diagonal, Grid, ThreeBars, Slots, Hexagon, Vertical };
enum class Lamps { Rect, RoundTwin, Slanted, LShape, Stacked };

// What the garage shows and the vehicle controller drives with.
struct TruckFigures {
  int hp = 400;
  float torque = 1900.0f;         // N m at the peak
  float mass = 7500.0f;           // kg, the tractor alone
  float maxSpeed = 89.0f;         // km/h, where the speed limiter holds the truck
  float dragCoefficient = 0.55f;  // of the whole rig, on the cab's frontal area
  float consumption = 4.3f;       // fuelConsumptionAtCostantSpeed of the controller
  float price = 50000.0f;
  int level = 1;
};

struct TruckDesign {
  std::string name;
  // Cab.
  float width = 2.45f;
  float depth = 2.2f;
  float frontZ = 3.0f;    // front face of the cab
  float floorY = 1.2f;    // underside of the cab
  float beltY = 2.2f;     // bottom edge of the windows
  float roofY = 3.1f;     // top of the standard roof
  float radius = 0.1f;    // rounding of the cab's edges: square 0.05 .. round 0.35
  float roofEdge = 0.1f;  // rounding of the front roof edge in the side view
  float rake = 0.12f;     // how far the windscreen top leans back
  Roof roof = Roof::Flat;
  float roofRise = 0.0f;  // extra height of a high roof or deflector
  Grille grille = Grille::Slats;
  int grilleBars = 5;
  glm::vec2 grilleSize{1.3f, 0.75f};
  float grilleY = 1.7f;  // centre height
  bool chromeGrille = true;
  Lamps lamps = Lamps::Rect;
  float lampY = 1.0f;  // centre height of the headlamps
  bool visor = false;
  bool paintedBumper = false;
  float bumperTop = 1.05f;
  glm::vec4 trim{0.16f, 0.16f, 0.17f, 1.0f};
  glm::vec4 accent{0.75f, 0.76f, 0.78f, 1.0f};  // badge and detail stripe
  int stacks = 0;                               // vertical exhaust stacks behind the cab
  bool roundTanks = true;
  bool sideSkirts = false;
  float wheelbase = 3.7f;
  float frontOverhang = 1.35f;  // cab front to front axle
  float rearOverhang = 0.95f;
  std::string showroomColor = "Red";
  TruckFigures figures;
};

enum class TrailerKind {
  Curtain,
  Container,
  FoodTank,
  CementTank,
  Reefer,
  Logs,
  Flat,
  Cars,
  OpenTop,
  Gooseneck,
  Tipper,
  Heavy
};

struct TrailerDesign {
  std::string name;  // resource name; "Refrigerated " keeps its trailing blank
  TrailerKind kind = TrailerKind::Curtain;
  float length = 13.6f;
  float height = 2.7f;  // of the load space above the deck
  float deckY = 1.3f;   // top of the frame
  int axles = 3;
  glm::vec4 paint{0.3f, 0.4f, 0.7f, 1.0f};
  glm::vec4 second{0.9f, 0.9f, 0.92f, 1.0f};  // stripes, frames, load
  float mass = 14000.0f;                      // kg, loaded
  float loadHeight = 0.7f;                    // centre of mass above the deck
  int minDistance = 15;  // MinDistance of the trailer component (orbit camera pull-back)
  float price = 10000.0f;
  int level = 1;
};

const std::vector<TruckDesign>& truckDesigns();
const std::vector<TrailerDesign>& trailerDesigns();
const TruckDesign* findTruckDesign(const std::string& name);

// Shared geometry of every tractor chassis.
constexpr float kWheelRadius = 0.52f;
constexpr float kFifthWheelHeight = 1.17f;  // top of the coupling plate
// Trailers are coupled on the hitch axis at ground level: the hitch formula lifts the trailer by
// the height of its own hitch point, so a point at y 0 keeps a trailer that stands on the
// ground at its spot standing on the ground once coupled.
constexpr float kHitchPointHeight = 0.0f;
constexpr float kWheelMountRise = 0.18f;  // suspension travel left at rest
// The layer of the vehicles' outer bodies, which the cab view leaves out. It has no name in the
// game's layer table yet, so the files give its number.
constexpr int kVehicleLayer = 19;

}  // namespace lh::truck
