/*
 * Turns JSON descriptions, material names and texture paths into renderer handles. The from_json
 * overloads are the way in for content: they pass on a live handle pair as it is, or look the text
 * up in a process-wide cache and build the resource on a miss. Materials pull in their textures by
 * the same route. Cached handles are tested against the renderer before reuse, so a destroyed
 * resource is rebuilt. Bad descriptions throw std::invalid_argument, except that a failing texture
 * is logged and comes back as a null handle.
 */
#include "platform/render/RenderContent.h"

#include "platform/content/ContentFile.h"
#include "platform/content/MeshDescription.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace lh {
namespace {

// Holds plain handles, not ownership: an entry may outlive its resource, so lookups must ask the
// renderer whether the handle is still live.
struct Cache {
  std::map<std::string, MeshHandle> meshes;         // by description text
  std::map<std::string, MaterialHandle> materials;  // by name or description text
  std::map<std::string, TextureHandle> textures;    // by resource path
};

Cache& cache() {
  static Cache instance;
  return instance;
}

// Throws rather than returning null, so callers can chain calls on the result; a RenderSystem must
// be current before content is loaded.
Renderer& renderer() {
  RenderSystem* system = RenderSystem::current();
  if (!system) throw std::invalid_argument("no renderer is running to hold meshes and materials");
  return system->renderer();
}

template <class Tag>
Handle<Tag> runtimeHandle(const nlohmann::json& json) {
  return {json[0].get<std::uint32_t>(), json[1].get<std::uint32_t>()};
}

// Recognises the index and generation pair written by to_json. runtimeHandle reads both elements
// unchecked, so it may be called only after this returned true.
bool isRuntimeHandle(const nlohmann::json& json) {
  return json.is_array() && json.size() == 2 && json[0].is_number_unsigned() &&
         json[1].is_number_unsigned();
}

// Water drops on glass for the "drops" pattern: `count` round drops (x, y, radius in pixels)
// of mixed sizes, mostly small.
std::vector<glm::vec3> scatterDrops(RandomGenerator& noise, int width, int height, int count) {
  std::vector<glm::vec3> drops;
  for (int i = 0; i < std::clamp(count, 1, 2000); ++i) {
    const float size = noise.value();
    // Squaring the draw favours small drops. In a 64-pixel picture a draw of 0.5 gives a radius of
    // 1 + 0.25 * 64 * 0.035 = 1.56 pixels, and a draw of 1 gives 3.24.
    drops.push_back({noise.range(0.0f, float(width)), noise.range(0.0f, float(height)),
                     1.0f + size * size * float(std::min(width, height)) * 0.035f});
  }
  return drops;
}

// How much of a pixel the drops cover, 0 to 1, with soft rims; the picture tiles, so distances
// wrap round its edges.
float dropCover(const std::vector<glm::vec3>& drops, int x, int y, int width, int height) {
  float cover = 0.0f;
  for (const glm::vec3& drop : drops) {
    float dx = std::abs(float(x) + 0.5f - drop.x), dy = std::abs(float(y) + 0.5f - drop.y);
    // Takes the shorter way round. At width 64, pixel 0 has its centre at 0.5; a drop at 63.5 is
    // 63 away directly but 1 across the edge.
    dx = std::min(dx, float(width) - dx);
    dy = std::min(dy, float(height) - dy);
    const float edge = drop.z - std::sqrt(dx * dx + dy * dy);
    // Cover is full from 1.2 pixels inside the rim. Overlapping drops take the larger cover
    // instead of adding up, so it stays within 0 to 1.
    if (edge > 0.0f) cover = std::max(cover, std::min(1.0f, edge / 1.2f));
  }
  return cover;
}

// A picture made in code: a base colour with an optional pattern, so paints and surfaces have
// some grain without any image files.
std::vector<std::uint8_t> paintPixels(const nlohmann::json& d, int width, int height) {
  const glm::vec4 base = d.value("color", glm::vec4(1));
  const glm::vec4 second = d.value("patternColor", base * 0.85f);
  const std::string pattern = d.value("pattern", std::string("none"));
  // For stripes and checker this is the number of bands across the picture; for drops it is the
  // drop count, cut to a whole number. The floor of 1 keeps at least one band.
  const float scale = std::max(1.0f, d.value("scale", 8.0f));
  const float grain = d.value("grain", 0.0f);
  RandomGenerator noise(d.value("seed", 7u));
  const std::vector<glm::vec3> drops = pattern == "drops"
                                           ? scatterDrops(noise, width, height, int(scale))
                                           : std::vector<glm::vec3>{};
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool alternate = false;
      if (pattern == "drops") {
        // Tests the whole drop list for each pixel, so the cost grows with width times height
        // times drops. Drops also skip the grain step below.
        const float cover = dropCover(drops, x, y, width, height);
        const glm::vec4 c = base + (second - base) * cover;
        for (int k = 0; k < 4; ++k) {
          pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(k)] =
              std::uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        continue;
      }
      // With scale 8 and height 64, rows 0 to 7 give band 0 and rows 8 to 15 give band 1; odd
      // bands take the second colour.
      if (pattern == "stripes")
        alternate = int(float(y) / float(height) * scale) % 2 == 1;
      else if (pattern == "checker")
        alternate =
            (int(float(x) / float(width) * scale) + int(float(y) / float(height) * scale)) % 2 == 1;
      else if (pattern != "none")
        throw std::invalid_argument("pattern: expected none, stripes, checker or drops");
      glm::vec4 c = alternate ? second : base;
      // Grain scales the three colour channels together, so the hue holds, and leaves alpha alone.
      // With grain 0.2, a draw of 0 gives a factor of 0.9 and a draw of 1 gives 1.1.
      c = glm::vec4(glm::vec3(c) * (1.0f + grain * (noise.value() - 0.5f)), c.a);
      for (int k = 0; k < 4; ++k) {
        pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(k)] =
            std::uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
      }
    }
  }
  return pixels;
}

TextureHandle makeTexture(const nlohmann::json& resource) {
  // A cube map is created without pixels, and its key wins if a texture key is present too.
  if (resource.contains("cubemap")) {
    TextureDesc desc;
    desc.kind = TextureKind::CubeMap;
    desc.width = desc.height = resource["cubemap"].value("size", 256);
    desc.mipmaps = false;
    return renderer().createTexture(desc);
  }
  const nlohmann::json& d = resource.at("texture");
  TextureDesc desc;
  desc.width = d.value("width", 64);
  desc.height = d.value("height", 64);
  if (desc.width < 1 || desc.height < 1 || desc.width > 4096 || desc.height > 4096) {
    throw std::invalid_argument("texture size: expected 1 to 4096 pixels a side");
  }
  const std::vector<std::uint8_t> pixels = paintPixels(d, desc.width, desc.height);
  return renderer().createTexture(desc, pixels.data());
}

MaterialHandle buildMaterial(const nlohmann::json& d) {
  for (const auto& [name, value] : d.items()) {
    static const char* known[] = {"shader",   "keywords",    "colors", "floats",
                                  "textures", "transparent", "about"};
    // Refusing unknown keys turns a misspelt one into an error instead of a silently ignored
    // setting. The key "about" is accepted but not used.
    if (std::find(std::begin(known), std::end(known), name) == std::end(known)) {
      throw std::invalid_argument("unknown material key '" + name + "'");
    }
  }
  MaterialDesc desc;
  desc.shader = d.value("shader", desc.shader);
  desc.keywords = d.value("keywords", desc.keywords);
  desc.transparent = d.value("transparent", false);
  // Kept in a named variable because items() refers to the object it is called on; looping
  // straight over the temporary from value() could read a destroyed object.
  const nlohmann::json colors = d.value("colors", nlohmann::json::object());
  for (const auto& [name, value] : colors.items()) {
    desc.colors[name] = value.get<glm::vec4>();
  }
  const nlohmann::json floats = d.value("floats", nlohmann::json::object());
  for (const auto& [name, value] : floats.items()) {
    desc.floats[name] = value.get<float>();
  }
  const nlohmann::json textures = d.value("textures", nlohmann::json::object());
  for (const auto& [name, value] : textures.items()) {
    const TextureHandle texture = textureResource(value.get<std::string>());
    // A null handle here means the texture file is absent or could not be made. Throwing stops the
    // material from being created and cached without it.
    if (!texture)
      throw std::invalid_argument("textures." + name + ": no texture resource '" +
                                  value.get<std::string>() + "'");
    desc.textures[name] = texture;
  }
  return renderer().createMaterial(desc);
}

// Named materials are shared by name and inline ones by description: a paint change on a named
// material must never repaint an unrelated object that happens to be described alike.
MaterialHandle cachedMaterial(const std::string& key,
                              const std::function<nlohmann::json()>& description) {
  // The description is a callback so that a hit costs no file read. A cached handle whose material
  // is gone counts as a miss, and the new handle replaces it.
  if (auto it = cache().materials.find(key);
      it != cache().materials.end() && renderer().material(it->second)) {
    return it->second;
  }
  const MaterialHandle material = buildMaterial(description());
  // Stored only after the build succeeded; if it throws, the cache is unchanged and the next
  // request tries again.
  cache().materials[key] = material;
  return material;
}

}  // namespace

MeshHandle meshFromDescription(const nlohmann::json& description) {
  // The JSON library keeps object keys sorted, so descriptions that differ only in key order give
  // the same text and share one mesh.
  const std::string key = description.dump();
  if (auto it = cache().meshes.find(key);
      it != cache().meshes.end() && renderer().meshBounds(it->second)) {
    return it->second;
  }
  const MeshHandle mesh = renderer().createMesh(buildMesh(description));
  cache().meshes[key] = mesh;
  return mesh;
}

MaterialHandle materialFromDescription(const nlohmann::json& description) {
  // The prefix keeps inline keys apart from the "name:" keys in the same map, whatever a material
  // is called.
  return cachedMaterial("inline:" + description.dump(), [&] { return description; });
}

MaterialHandle materialNamed(const std::string& name) {
  return cachedMaterial("name:" + name, [&] {
    const std::string file = paths::assetsFolder() + "/materials/" + name + ".json";
    if (!std::filesystem::is_regular_file(file))
      throw std::invalid_argument("no material '" + name + "' (" + file + ")");
    return content::readJson(file);
  });
}

TextureHandle textureResource(const std::string& path) {
  if (auto it = cache().textures.find(path);
      it != cache().textures.end() && renderer().texture(it->second)) {
    return it->second;
  }
  const std::string file = paths::assetsFolder() + "/resources/" + path + ".json";
  // A missing file gives a null handle without a log line, whereas a file that fails to load is
  // logged below. Neither result is cached, so a later call looks again.
  if (!std::filesystem::is_regular_file(file)) return {};
  try {
    const TextureHandle texture = makeTexture(content::readJson(file));
    cache().textures[path] = texture;
    return texture;
  } catch (const std::exception& e) {
    log::error("texture '" + path + "' not made: " + e.what());
    return {};
  }
}

// Forgets the handles only; the renderer's meshes, materials and textures are not destroyed here.
void clearRenderContent() { cache() = Cache{}; }

// Writes a pair that from_json reads back as the same handle. It has meaning only for the renderer
// that issued it.
void to_json(nlohmann::json& json, const MeshHandle& handle) {
  json = {handle.index, handle.generation};
}
void to_json(nlohmann::json& json, const MaterialHandle& handle) {
  json = {handle.index, handle.generation};
}
void to_json(nlohmann::json& json, const TextureHandle& handle) {
  json = {handle.index, handle.generation};
}

// A handle pair is taken as it stands, without asking whether it is still live. JSON null gives
// the null handle.
void from_json(const nlohmann::json& json, MeshHandle& handle) {
  if (isRuntimeHandle(json))
    handle = runtimeHandle<MeshTag>(json);
  else if (json.is_object())
    handle = meshFromDescription(json);
  else if (json.is_null())
    handle = {};
  else
    throw std::invalid_argument("expected a mesh description such as {\"shape\": \"box\"}");
}

void from_json(const nlohmann::json& json, MaterialHandle& handle) {
  if (isRuntimeHandle(json))
    handle = runtimeHandle<MaterialTag>(json);
  else if (json.is_string())
    handle = materialNamed(json.get<std::string>());
  else if (json.is_object())
    handle = materialFromDescription(json);
  else if (json.is_null())
    handle = {};
  else
    throw std::invalid_argument("expected a material name or description");
}

void from_json(const nlohmann::json& json, TextureHandle& handle) {
  if (isRuntimeHandle(json)) {
    handle = runtimeHandle<TextureTag>(json);
  } else if (json.is_string()) {
    handle = textureResource(json.get<std::string>());
    // textureResource reports failure by a null handle, which becomes an exception here so that a
    // wrong path is not mistaken for a deliberate null.
    if (!handle)
      throw std::invalid_argument("no texture resource '" + json.get<std::string>() + "'");
  } else if (json.is_null()) {
    handle = {};
  } else {
    throw std::invalid_argument("expected a texture resource path");
  }
}

}  // namespace lh
