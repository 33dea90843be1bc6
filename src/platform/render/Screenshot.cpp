/*
 * Saves an in-memory RGBA picture as a PNG, refusing one whose buffer does not match its
 * dimensions.
 */
#include "platform/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/Log.h"

namespace lh {

bool writePng(const std::string& path, const Image& image) {
  // Four bytes a pixel, so 2 by 3 needs 24; a shorter buffer would be read past its end.
  std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    log::error("Screenshot: no picture to write to \"" + path + "\"");
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    log::error("Screenshot: cannot write \"" + path + "\"");
    return false;
  }
  return true;
}

}  // namespace lh
