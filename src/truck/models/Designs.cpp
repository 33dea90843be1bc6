/*
 * Holds the design tables for the tractors and trailers. Two builder functions fill the lists
 * entry by entry, setting only what differs from the defaults of the design structs. The public
 * accessors build each list once, on first use, and then hand out the same constant vector, and
 * findTruckDesign searches that vector and returns a pointer into it. Changing a default therefore
 * changes each design that does not set that field.
 */
#include "truck/models/Designs.h"

namespace lh::truck {

namespace {

// Each tractor gets a silhouette a player can name from across a car park: roof height and
// shape, how round the cab is, the grille pattern and the headlamp shape do most of the work.
std::vector<TruckDesign> makeTrucks() {
  std::vector<TruckDesign> trucks;

  // Each truck starts from a fresh TruckDesign, so nothing carries over from the one before.
  // Renault sets neither grilleY nor lampY and so takes both defaults, while the Daf below sets
  // its own.
  TruckDesign renault;
  renault.name = "Renault";
  renault.width = 2.45f;
  renault.radius = 0.22f;
  renault.roofEdge = 0.32f;
  // The rake also shapes the cab view: addFrames puts the front of the door window rake * 0.6 +
  // 0.12 behind the cab's front, 0.24 here.
  renault.rake = 0.2f;
  renault.roof = Roof::Dome;
  renault.roofRise = 0.55f;
  renault.grille = Grille::Slats;
  renault.grilleBars = 6;
  renault.grilleSize = {1.5f, 0.7f};
  renault.chromeGrille = false;
  renault.lamps = Lamps::Slanted;
  renault.paintedBumper = true;
  renault.roundTanks = false;
  renault.showroomColor = "Red";
  // The figures are filled by position, so their order must match the struct's declaration. The
  // first and last values rise down the list, from 380 and 1 here to 650 and 18 for the Scania; a
  // new truck placed by its last value keeps that order.
  renault.figures = {380, 1800, 7200, 110, 4.3f, 48000, 1};
  trucks.push_back(renault);

  TruckDesign daf;
  daf.name = "Daf";
  daf.width = 2.49f;
  daf.radius = 0.07f;
  daf.roofEdge = 0.08f;
  daf.rake = 0.08f;
  // High roof and visor go together in this list: the Daf, Volvo and Scania have both. They are
  // told apart by grille pattern, lamp shape and height.
  daf.roof = Roof::High;
  daf.roofRise = 0.75f;
  daf.grille = Grille::Slats;
  daf.grilleBars = 9;
  daf.grilleSize = {1.55f, 0.95f};
  daf.grilleY = 1.75f;
  daf.lamps = Lamps::Rect;
  daf.lampY = 0.82f;
  daf.visor = true;
  daf.accent = {0.85f, 0.85f, 0.87f, 1.0f};
  daf.showroomColor = "White";
  daf.figures = {430, 2100, 7500, 112, 4.2f, 62000, 3};
  trucks.push_back(daf);

  TruckDesign iveco;
  iveco.name = "Iveco";
  iveco.width = 2.45f;
  iveco.radius = 0.3f;
  iveco.roofEdge = 0.4f;
  // The roundest cab of the list, with the largest radius, roof edge and rake. In the cab view the
  // windscreen header sits rake + 0.1 behind the front, so 0.38 here against 0.16 for the Scania.
  iveco.rake = 0.28f;
  iveco.roof = Roof::Deflector;
  iveco.roofRise = 0.5f;
  iveco.grille = Grille::Grid;
  iveco.grilleBars = 4;
  iveco.grilleSize = {1.7f, 0.55f};
  iveco.grilleY = 1.6f;
  iveco.chromeGrille = false;
  iveco.lamps = Lamps::Stacked;
  iveco.paintedBumper = true;
  iveco.stacks = 1;
  iveco.showroomColor = "Blue";
  iveco.figures = {460, 2200, 7400, 115, 4.0f, 75000, 5};
  trucks.push_back(iveco);

  TruckDesign volvo;
  volvo.name = "Volvo";
  volvo.width = 2.49f;
  volvo.radius = 0.1f;
  volvo.roofEdge = 0.12f;
  volvo.rake = 0.1f;
  volvo.roof = Roof::High;
  volvo.roofRise = 0.65f;
  volvo.grille = Grille::Diagonal;
  volvo.grilleBars = 5;
  volvo.grilleSize = {1.45f, 0.95f};
  volvo.grilleY = 1.72f;
  volvo.lamps = Lamps::LShape;
  volvo.visor = true;
  volvo.stacks = 2;
  volvo.sideSkirts = true;
  volvo.showroomColor = "Green";
  volvo.figures = {500, 2500, 7800, 115, 4.1f, 90000, 8};
  trucks.push_back(volvo);

  TruckDesign ford;
  ford.name = "Ford";
  ford.width = 2.45f;
  ford.radius = 0.14f;
  ford.roofEdge = 0.18f;
  ford.rake = 0.22f;
  // Only this truck and the Scania set roofY; the rest share the default and vary the roof through
  // its shape and roofRise.
  ford.roofY = 3.0f;
  ford.roof = Roof::Deflector;
  ford.roofRise = 0.7f;
  ford.grille = Grille::Hexagon;
  ford.grilleBars = 4;
  ford.grilleSize = {1.6f, 0.85f};
  ford.lamps = Lamps::RoundTwin;
  ford.paintedBumper = true;
  ford.stacks = 1;
  ford.showroomColor = "Orange";
  ford.figures = {540, 2600, 7700, 118, 4.4f, 105000, 11};
  trucks.push_back(ford);

  TruckDesign mercedes;
  mercedes.name = "Mercedes";
  mercedes.width = 2.5f;
  mercedes.radius = 0.28f;
  mercedes.roofEdge = 0.28f;
  mercedes.rake = 0.18f;
  mercedes.roof = Roof::Dome;
  mercedes.roofRise = 0.62f;
  mercedes.grille = Grille::ThreeBars;
  mercedes.grilleBars = 3;
  mercedes.grilleSize = {1.4f, 0.85f};
  mercedes.lamps = Lamps::Rect;
  mercedes.lampY = 0.95f;
  mercedes.sideSkirts = true;
  mercedes.showroomColor = "Grey";
  mercedes.figures = {580, 2800, 8000, 120, 4.2f, 125000, 14};
  trucks.push_back(mercedes);

  TruckDesign scania;
  scania.name = "Scania";
  scania.width = 2.49f;
  // The squarest cab: radius, roof edge and rake are the smallest in the list, the opposite end
  // from the Iveco.
  scania.radius = 0.06f;
  scania.roofEdge = 0.05f;
  scania.rake = 0.06f;
  scania.roofY = 3.15f;
  scania.roof = Roof::High;
  scania.roofRise = 0.8f;
  scania.grille = Grille::Slots;
  scania.grilleBars = 4;
  scania.grilleSize = {1.5f, 0.6f};
  scania.grilleY = 1.95f;
  scania.lamps = Lamps::Rect;
  scania.lampY = 1.08f;
  scania.visor = true;
  scania.stacks = 2;
  scania.showroomColor = "Yellow";
  scania.figures = {650, 3300, 8300, 125, 4.7f, 150000, 18};
  trucks.push_back(scania);
  return trucks;
}

// Takes the values that each trailer must state. Length, height, deck, axles, distance and load
// height keep their defaults unless the caller sets them on the returned design before adding it
// to the list.
TrailerDesign trailer(std::string name, TrailerKind kind, glm::vec4 paint, glm::vec4 second,
                      float mass, float price, int level) {
  TrailerDesign d;
  d.name = std::move(name);
  d.kind = kind;
  d.paint = paint;
  d.second = second;
  d.mass = mass;
  d.price = price;
  d.level = level;
  return d;
}

// The list runs in rising level, 1 to 20. Price does not follow strictly: OpenTop at level 12
// costs 34000, less than the CarTransporter's 40000 at level 10.
std::vector<TrailerDesign> makeTrailers() {
  std::vector<TrailerDesign> list;
  list.push_back(trailer("CurtainSide", TrailerKind::Curtain, {0.18f, 0.32f, 0.62f, 1},
                         {0.92f, 0.92f, 0.93f, 1}, 18000, 12000, 1));
  TrailerDesign container = trailer("Container", TrailerKind::Container, {0.72f, 0.24f, 0.12f, 1},
                                    {0.2f, 0.2f, 0.22f, 1}, 20000, 15000, 2);
  container.length = 12.8f;
  container.height = 2.6f;
  list.push_back(container);
  TrailerDesign food = trailer("FoodTank", TrailerKind::FoodTank, {0.82f, 0.84f, 0.87f, 1},
                               {0.22f, 0.22f, 0.24f, 1}, 22000, 20000, 3);
  food.length = 12.5f;
  food.loadHeight = 0.5f;
  list.push_back(food);
  TrailerDesign cement = trailer("CementTank", TrailerKind::CementTank, {0.9f, 0.9f, 0.88f, 1},
                                 {0.3f, 0.3f, 0.32f, 1}, 22000, 24000, 5);
  cement.length = 11.0f;
  cement.loadHeight = 0.45f;
  list.push_back(cement);
  // The name ends in a space, which an exact string comparison needs. Like CurtainSide, this
  // trailer goes straight into the list with the default dimensions.
  list.push_back(trailer("Refrigerated ", TrailerKind::Reefer, {0.95f, 0.96f, 0.97f, 1},
                         {0.15f, 0.45f, 0.75f, 1}, 20000, 28000, 6));
  TrailerDesign woods = trailer("Woods", TrailerKind::Logs, {0.15f, 0.3f, 0.18f, 1},
                                {0.55f, 0.38f, 0.22f, 1}, 22000, 30000, 8);
  woods.height = 2.2f;
  woods.loadHeight = 0.6f;
  list.push_back(woods);
  TrailerDesign flat = trailer("FlatBed", TrailerKind::Flat, {0.7f, 0.12f, 0.1f, 1},
                               {0.45f, 0.3f, 0.18f, 1}, 16000, 32000, 9);
  flat.height = 0.9f;
  list.push_back(flat);
  TrailerDesign cars = trailer("CarTransporter", TrailerKind::Cars, {0.22f, 0.22f, 0.25f, 1},
                               {0.85f, 0.85f, 0.86f, 1}, 15000, 40000, 10);
  cars.length = 14.5f;
  cars.height = 2.9f;
  cars.deckY = 1.0f;
  // The trailers given a length of 14 or more also set minDistance: 17 for 14.5 here and for the
  // 14.0 Gooseneck, 22 for the 16.0 Overweight. Check it when changing one of these lengths.
  cars.minDistance = 17;
  list.push_back(cars);
  TrailerDesign open = trailer("OpenTop", TrailerKind::OpenTop, {0.18f, 0.45f, 0.28f, 1},
                               {0.42f, 0.4f, 0.36f, 1}, 22000, 34000, 12);
  open.height = 1.6f;
  open.loadHeight = 0.45f;
  list.push_back(open);
  TrailerDesign goose = trailer("Gooseneck", TrailerKind::Gooseneck, {0.88f, 0.66f, 0.1f, 1},
                                {0.3f, 0.3f, 0.32f, 1}, 24000, 45000, 14);
  goose.length = 14.0f;
  goose.deckY = 0.85f;
  goose.minDistance = 17;
  goose.loadHeight = 0.8f;
  list.push_back(goose);
  TrailerDesign tipper = trailer("Tipper", TrailerKind::Tipper, {0.62f, 0.62f, 0.64f, 1},
                                 {0.85f, 0.45f, 0.1f, 1}, 22000, 38000, 16);
  tipper.length = 10.5f;
  tipper.height = 1.7f;
  tipper.loadHeight = 0.4f;
  list.push_back(tipper);
  TrailerDesign heavy = trailer("Overweight", TrailerKind::Heavy, {0.72f, 0.1f, 0.08f, 1},
                                {0.35f, 0.42f, 0.38f, 1}, 30000, 60000, 20);
  heavy.length = 16.0f;
  heavy.deckY = 0.95f;
  heavy.axles = 5;
  heavy.height = 2.6f;
  heavy.minDistance = 22;
  heavy.loadHeight = 0.9f;
  list.push_back(heavy);
  return list;
}

}  // namespace

const std::vector<TruckDesign>& truckDesigns() {
  // A local static is built on the first call, so code that runs during static initialisation can
  // use it too. The vector is const and never grows afterwards, which keeps pointers to its
  // elements valid.
  static const std::vector<TruckDesign> trucks = makeTrucks();
  return trucks;
}

const std::vector<TrailerDesign>& trailerDesigns() {
  static const std::vector<TrailerDesign> trailers = makeTrailers();
  return trailers;
}

// The match is exact and case-sensitive: "Renault" is found, while "renault" and the resource path
// "Truck/Renault" give null, so callers must check the result. The pointer belongs to the static
// list and must not be deleted.
const TruckDesign* findTruckDesign(const std::string& name) {
  for (const TruckDesign& design : truckDesigns()) {
    if (design.name == name) return &design;
  }
  return nullptr;
}

}  // namespace lh::truck
