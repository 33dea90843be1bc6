#pragma once
// Saving pictures read back from the renderer.
#include <string>

#include "platform/render/RenderTypes.h"

namespace lh {

// Writes an RGBA PNG; false (and a log line naming the file) when it cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace lh
