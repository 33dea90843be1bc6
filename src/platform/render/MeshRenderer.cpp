/*
 * Keeps one draw item in the renderer up to date with a mesh component. The component enlists with
 * the current RenderSystem on awake, syncTo creates the item on first need and refreshes it, and
 * release delists it and destroys the item. Reading through material() swaps a private copy into
 * the first slot, which the next sync then draws.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace lh {

MeshRenderer::~MeshRenderer() { release(); }

MaterialHandle MeshRenderer::sharedMaterial() const {
  return sharedMaterials.empty() ? MaterialHandle{} : sharedMaterials.front();
}

void MeshRenderer::sharedMaterial(MaterialHandle value) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(value);
  } else {
    sharedMaterials.front() = value;
  }
}

MaterialHandle MeshRenderer::material() {
  MaterialHandle current = sharedMaterial();
  // The copy counts only while it still sits in slot 0. If A was copied to A2 and B is then
  // assigned, the next call copies B.
  if (ownCopy_ && current == ownCopy_) return ownCopy_;
  RenderSystem* system = RenderSystem::current();
  if (!system || !current) return current;
  ownCopy_ = system->makePrivateCopy(current);
  sharedMaterial(ownCopy_);
  return ownCopy_;
}

const std::vector<MaterialHandle>& MeshRenderer::materials() {
  if (!sharedMaterials.empty()) material();
  return sharedMaterials;
}

void MeshRenderer::materials(std::vector<MaterialHandle> value) {
  sharedMaterials = std::move(value);
}

void MeshRenderer::awake() {
  if (RenderSystem* system = RenderSystem::current())
    RenderSystem::enlist(system->meshRenderers_, this);
}

void MeshRenderer::onDestroy() { release(); }

void MeshRenderer::release() {
  RenderSystem* system = RenderSystem::current();
  if (!system) return;
  RenderSystem::delist(system->meshRenderers_, this);
  system->renderer().destroyDrawItem(item_);
  item_ = {};
}

void MeshRenderer::syncTo(Renderer& renderer) {
  DrawItemDesc* item = renderer.drawItem(item_);
  if (!item) {
    item_ = renderer.createDrawItem({});
    item = renderer.drawItem(item_);
    // A new item has no world matrix yet. Keeping the old version would skip the copy below for an
    // object that has not moved.
    syncedWorld_ = 0;
  }
  item->mesh = mesh;
  item->material = sharedMaterial();
  // Most of the world stands still: its matrix is copied once, not every frame.
  if (const std::uint64_t version = transform().worldVersion(); version != syncedWorld_) {
    item->world = transform().localToWorldMatrix();
    syncedWorld_ = version;
  }
  item->layer = gameObject().layer();
  item->shown = isActiveAndEnabled();
  item->castShadows = castShadows;
}

}  // namespace lh
