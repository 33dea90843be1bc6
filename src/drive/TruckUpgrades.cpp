/*
 * Reads the saved colours and items and brings one truck object into line with them. Colours go
 * onto materials as a detail texture, while accessories are instantiated under their holders after
 * the old ones are removed. Running it again replaces what the last run put there, so it can
 * follow any change to the saved state. Parts the truck lacks are skipped.
 */
#include "drive/TruckUpgrades.h"

#include "platform/content/Resources.h"
#include "platform/math/Angles.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "state/Custom.h"
#include "state/Prefs.h"

#include <string>

namespace lh::drive {

namespace {

lh::MeshRenderer* rendererAt(lh::GameObject& truck, const char* path) {
  lh::GameObject* object = truck.find(path);
  return object ? object->getComponent<lh::MeshRenderer>() : nullptr;
}

// The paint texture of a colour; none for "Grey" or a colour without a texture.
lh::TextureHandle paintTexture(const std::string& color) {
  if (color == "Grey") return {};
  return lh::textureResource("Truck/Colors/" + color);
}

// An empty handle is written too, not skipped: going from a textured colour to "Grey" has to take
// the old texture off.
void paint(lh::MaterialHandle material, const std::string& color) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system || !material) return;
  if (lh::MaterialDesc* desc = system->renderer().material(material))
    desc->setTexture("_DetailAlbedoMap", paintTexture(color));
}

// Empties the slot and then fills it. Item 0 stands for an empty slot; item 3 with the folder
// "Truck/Upgrade/Middle/" loads "Truck/Upgrade/Middle/3". The placement row is chosen by current
// truck and item together, and without a row the copy keeps the placement it was instantiated
// with.
template <std::size_t N>
void fillSlot(lh::GameObject& truck, const char* holderPath, const std::string& resourceFolder,
              int item, const std::array<state::Custom::UpgradePos, N>& table) {
  lh::GameObject* holder = truck.find(holderPath);
  if (!holder) return;
  while (holder->childCount() > 0) lh::destroy(holder->child(holder->childCount() - 1));
  if (item == 0) return;
  lh::GameObject* copy = lh::resources::instantiate(resourceFolder + std::to_string(item), holder);
  if (!copy) return;
  if (const state::Custom::UpgradePos* row =
          state::Custom::findPos(table, state::Prefs::CurrentTruck(), item)) {
    copy->transform().setLocalPosition(row->pos);
    copy->transform().setLocalRotation(lh::math::fromEuler(row->rot));
    copy->transform().setLocalScale(row->scale);
  }
}

}  // namespace

void applyTruckUpgrades(lh::GameObject& truck) {
  lh::MeshRenderer* cab = rendererAt(truck, "Chassis/Head");
  lh::MeshRenderer* body = rendererAt(truck, "Chassis/Body");
  const std::string top = state::Prefs::TruckTopColor();
  const std::string bottom = state::Prefs::TruckBottomColor();
  // With equal colours the body takes over the cab's shared material, so the single paint call
  // below colours both. With different colours, say a red top and a blue bottom, the body is
  // painted through its own material() and the cab separately.
  if (body && cab) {
    if (bottom != top) {
      paint(body->material(), bottom);
    } else {
      body->sharedMaterial(cab->sharedMaterial());
    }
  }
  if (cab) paint(cab->sharedMaterial(), top);
  fillSlot(truck, "Chassis/Upgrade/Middle", "Truck/Upgrade/Middle/",
           state::Prefs::TruckMiddleItem(), state::Custom::MiddleItemsPos);
  fillSlot(truck, "Chassis/Upgrade/Bottom", "Truck/Upgrade/Bottom/",
           state::Prefs::TruckBottomItem(), state::Custom::BottomItemsPos);
  fillSlot(truck, "Chassis/Head/Upgrade/Top", "Truck/Upgrade/Top/", state::Prefs::TruckTopItem(),
           state::Custom::TopItemsPos);
}

}  // namespace lh::drive
