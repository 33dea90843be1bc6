// Any text, read as a content file and built as one entry with every component the game
// registers (and the real resources under assets/ to instance), either builds or is refused
// with a ContentError. Anything else escaping, a crash or a sanitizer report is a finding.
#include "app/Registration.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ObjectReader.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "world/WorldLayers.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

const char* const fileName = "fuzz.json";

void buildEntry(const std::string& text) {
  const nlohmann::json entry = lh::content::parseJson(text, fileName);
  lh::ObjectReader reader(fileName, [](const std::string& path) -> const lh::GameObject& {
    return *lh::resources::require(path);
  });
  const std::unique_ptr<lh::GameObject> root = reader.build(entry, "");
  reader.resolveReferences(*root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  lh::log::setMinimumLevel(lh::log::Level::Error);
  lh::app::registerAllComponents();
  lh::world::layers::define();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A renderer for each input, so meshes and materials made from one input do not pile up.
  lh::Renderer renderer(lh::makeNullDevice());
  lh::RenderSystem render(renderer, [] { return glm::ivec2(320, 180); });
  try {
    buildEntry(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const lh::ContentError&) {
  }
  lh::clearRenderContent();
  lh::Engine::instance().reset();
  return 0;
}
