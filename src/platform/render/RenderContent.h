#pragma once
// How content files name what the renderer holds. In a file:
//   "mesh": { "shape": "box", "size": [2, 1, 4] }          a procedural mesh (see
//   MeshDescription.h) "sharedMaterials": ["TruckPaint", { "shader": "Standard", "colors": {
//   "_Color": [1, 0, 0, 1] } }]
//        a name loads assets/materials/<name>.json once and shares it; an object is a material of
//        its own, shared by every entry with the same description
//   texture resources (assets/resources/<path>.json with "texture": {...}) by path, e.g.
//   "Truck/Colors/Red"
// Identical mesh descriptions share one mesh. Handles of a running game (copies, listings) read
// as [index, generation]. Everything is created in the current RenderSystem's renderer.
#include "platform/render/Light.h"
#include "platform/render/RenderTypes.h"

#include <nlohmann/json.hpp>

#include <string>

namespace lh {

MeshHandle meshFromDescription(const nlohmann::json& description);
// A shared material by name (assets/materials/<name>.json); throws std::invalid_argument when
// there is no such file or it is broken.
MaterialHandle materialNamed(const std::string& name);
MaterialHandle materialFromDescription(const nlohmann::json& description);
// A texture resource by path: a plain or patterned picture made in code, or a cube map target.
// Null (and a log line) when the path names no texture.
TextureHandle textureResource(const std::string& path);
// Forgets every cached mesh, material and texture (the renderer they lived in is going).
void clearRenderContent();

void to_json(nlohmann::json& json, const MeshHandle& handle);
void from_json(const nlohmann::json& json, MeshHandle& handle);
void to_json(nlohmann::json& json, const MaterialHandle& handle);
void from_json(const nlohmann::json& json, MaterialHandle& handle);
void to_json(nlohmann::json& json, const TextureHandle& handle);
void from_json(const nlohmann::json& json, TextureHandle& handle);

NLOHMANN_JSON_SERIALIZE_ENUM(LightType,
                             {{LightType::Directional, "Directional"}, {LightType::Spot, "Spot"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ShadowMode, {{ShadowMode::Off, "Off"},
                                          {ShadowMode::Hard, "Hard"},
                                          {ShadowMode::Soft, "Soft"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ClearMode, {{ClearMode::Color, "Color"},
                                         {ClearMode::Sky, "Sky"},
                                         {ClearMode::DepthOnly, "DepthOnly"},
                                         {ClearMode::Nothing, "Nothing"}})

}  // namespace lh
