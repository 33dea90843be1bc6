#pragma once
// The drawn line of a route piece: a flat ribbon along the spline of its parent, on the layer of
// its own object (the route layer, which only the map cameras see). Made when the piece's copy
// wakes, where a renderer runs.
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace lh {
struct MeshData;
class SplinePath;
}  // namespace lh

namespace lh::world {

class RouteLine : public lh::Component {
 public:
  float width = 5.0f;  // metres

  // The line's look, the material file of that name (taken when a renderer runs, so the
  // route resource reads the same in tools and tests without one).
  static constexpr const char* kMaterial = "RouteLine";

  // Metres between the ribbon's cross-sections along the spline.
  static constexpr float kSpacing = 4.0f;

  void awake() override;
  void onDestroy() override;

 private:
  lh::MeshHandle mesh_;
};

// A ribbon `width` wide along the spline, in the spline's local space, facing both ways (the
// route pieces live in a frame pitched upside down).
lh::MeshData ribbonAlong(const lh::SplinePath& path, float width, float spacing);

}  // namespace lh::world
