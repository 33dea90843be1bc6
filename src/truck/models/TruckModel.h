#pragma once
// Builds a tractor resource ("Truck/<name>") from its design: cab, chassis, lamps, cab
// interior, wheels, sounds, colliders and the named points the driving game looks up.
#include "truck/models/Designs.h"
#include "truck/models/ModelJson.h"

namespace lh::truck {

// Derived measures of a design, shared by the builders.
struct TruckFrame {
  float cabRear, frontAxle, rearAxle, rearEnd, fifthWheel, top, roofTop;
  explicit TruckFrame(const TruckDesign& d);
};

Json truckResource(const TruckDesign& design);
// Name of the truck's cab and body paint materials.
std::string cabMaterial(const TruckDesign& design);
std::string bodyMaterial(const TruckDesign& design);

// Gives every entry of the tree `layer`, except the subtrees named in `keep` (checked by name).
void setLayers(Json& entry, int layer, const std::vector<std::string>& keep);

}  // namespace lh::truck
