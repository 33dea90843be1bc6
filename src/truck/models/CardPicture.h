#pragma once
// Card pictures for the garage and the job board, rendered from the models themselves: the
// renderer has no image files to load, so a card is drawn once into a texture of its own.
#include <glm/vec2.hpp>

#include <string>

#include "platform/render/RenderTypes.h"

namespace lh::truck {

// Draws the model of `resource` ("Truck/Renault", "Trailer/Woods") seen from the front left into
// a new render texture of `size` pixels and returns it; the caller owns the texture. The model
// stands in a corner of the running scene far below the world for the one render and is gone
// again when this returns. Null when no renderer runs or the model does not load.
lh::TextureHandle renderCardPicture(const std::string& resource, glm::ivec2 size = {512, 320});

}  // namespace lh::truck
