#pragma once
// Small meshes for tests, benchmarks and the render demo. Game models come from the content
// module's procedural builders; these only exist so the renderer can be checked on its own.
#include "platform/content/MeshData.h"

namespace lh::debugmesh {

// Axis-aligned box centred on the origin, one flat-shaded quad per side.
MeshData box(glm::vec3 size);
// Square in the x-z plane facing up (+y), centred on the origin.
MeshData plane(float size);
// Smooth sphere of the given radius.
MeshData sphere(float radius, int segments = 24);

}  // namespace lh::debugmesh
