// The three quality presets of the settings (SettingMenuButtons::SetQuality). Each sets the
// engine's quality level (shadow map, anti-aliasing, post effects, projectors, rain splashes)
// and the shaders of the driving scene's shared materials: the cheaper presets draw the trailer,
// the traffic and the road with diffuse-only shaders and the truck without highlights. The
// materials are changed in place, never created or replaced.
#include "menus/SettingMenuButtons.h"
#include "menus/SettingMenuButtonsLinks.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"

namespace lh::menus {

namespace {

constexpr const char* kStandard = "Standard";
constexpr const char* kSpecular = "Standard (Specular setup)";
constexpr const char* kMobileDiffuse = "Mobile/Diffuse";
constexpr const char* kLegacyDiffuse = "Legacy Shaders/Diffuse";
constexpr const char* kHighlightsOff = "_SPECULARHIGHLIGHTS_OFF";

struct Preset {
  const char* saved;  // the Quality value
  int level;          // the engine's quality level
  bool highlights;    // specular highlights on the truck
  const char* truckTraffic;
  const char* carTraffic;
  const char* trafficTrailer;
  const char* trailer;
  const char* road;
  bool trailerFirst;  // High treats the player's trailer before the traffic
};

const Preset* presetNamed(const std::string& name) {
  static const Preset low{
      "Low",          0,    false, kStandard, kLegacyDiffuse, kLegacyDiffuse, kMobileDiffuse,
      kMobileDiffuse, false};
  static const Preset medium{"Medium",  3,         true,      kStandard, kStandard,
                             kStandard, kStandard, kSpecular, false};
  static const Preset high{"High",    6,         true,      kStandard, kStandard,
                           kStandard, kStandard, kSpecular, true};
  if (name == "QualityLow") return &low;
  if (name == "QualityMedium") return &medium;
  if (name == "QualityHigh") return &high;
  return nullptr;
}

// The first shared material of the object's mesh renderer.
lh::MaterialDesc* materialOf(const lh::GameObject* object) {
  const auto* meshRenderer = object ? object->getComponent<lh::MeshRenderer>() : nullptr;
  lh::Renderer* r = lh::RenderSystem::currentRenderer();
  return meshRenderer && r ? r->material(meshRenderer->sharedMaterial()) : nullptr;
}

void setShader(const lh::GameObject* object, const char* shader) {
  if (lh::MaterialDesc* material = materialOf(object)) material->shader = shader;
}

// The first material of the object and of each of its children that draws.
void setShaderWithChildren(const lh::GameObject* object, const char* shader) {
  if (!object) return;
  setShader(object, shader);
  for (const auto& child : object->children()) setShader(child.get(), shader);
}

// The driven truck's shared materials of "Chassis/Body" and "Chassis/Head".
void dressTruck(const lh::VehicleController* controller, const Preset& preset) {
  if (!controller) return;
  const lh::GameObject& truck = controller->gameObject();
  lh::Renderer* r = lh::RenderSystem::currentRenderer();
  if (!r) return;
  for (const char* part : {"Chassis/Body", "Chassis/Head"}) {
    const lh::GameObject* object = truck.find(part);
    const auto* meshRenderer = object ? object->getComponent<lh::MeshRenderer>() : nullptr;
    if (!meshRenderer) continue;
    for (lh::MaterialHandle handle : meshRenderer->sharedMaterials) {
      lh::MaterialDesc* material = r->material(handle);
      if (!material) continue;
      material->shader = kSpecular;
      if (preset.highlights) {
        material->disableKeyword(kHighlightsOff);
      } else {
        material->enableKeyword(kHighlightsOff);
      }
      material->setFloat("_SpecularHighlights", preset.highlights ? 1.0f : 0.0f);
    }
  }
}

// Lorries are drawn with the truck shaders in every preset; cars and lorries wear materials of
// their own, so dressing one never repaints the other.
void dressTraffic(const Preset& preset) {
  const auto* traffic = lh::Engine::instance().scene().findObjectOfType<lh::TrafficSystem>();
  if (!traffic) return;
  for (const lh::TrafficCar* car : traffic->cars()) {
    const lh::GameObject& object = car->gameObject();
    setShader(object.find("Chassis"), car->isTruck ? preset.truckTraffic : preset.carTraffic);
    setShaderWithChildren(object.find("Trailer/Chassis"), preset.trafficTrailer);
  }
}

// The player's trailer: the first material of "Chassis/Body" and of its children that draw.
void dressTrailer(const Preset& preset) {
  const lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer");
  if (trailer) setShaderWithChildren(trailer->find("Chassis/Body"), preset.trailer);
}

void dressRoads(const Preset& preset) {
  lh::Renderer* r = lh::RenderSystem::currentRenderer();
  if (!r) return;
  for (lh::MaterialHandle road : SettingMenuButtonsLinks::current().roadMaterials()) {
    if (lh::MaterialDesc* material = r->material(road)) material->shader = preset.road;
  }
}

}  // namespace

SettingMenuButtonsLinks& SettingMenuButtonsLinks::current() {
  static SettingMenuButtonsLinks links;
  return links;
}

void SettingMenuButtonsLinks::reset() { current() = SettingMenuButtonsLinks{}; }

void SettingMenuButtons::SetQuality(const std::string& quality) {
  const Preset* preset = presetNamed(quality);
  if (!preset) return;
  const auto* controller = lh::Engine::instance().scene().findObjectOfType<lh::VehicleController>();
  if (preset->trailerFirst && !controller) return;
  if (lh::Renderer* r = lh::RenderSystem::currentRenderer())
    r->setQuality(lh::qualityLevelSettings(preset->level));
  dressTruck(controller, *preset);
  if (preset->trailerFirst) dressTrailer(*preset);
  dressTraffic(*preset);
  if (!preset->trailerFirst) dressTrailer(*preset);
  dressRoads(*preset);
  state::Prefs::Quality(preset->saved);
}

}  // namespace lh::menus
