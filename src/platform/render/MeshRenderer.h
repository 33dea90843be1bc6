#pragma once
// Draws a mesh with materials at its object's world pose, while the object is shown in the
// hierarchy and the component is enabled. Only the first material is drawn (meshes have one
// index list).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace lh {

class Renderer;

class MeshRenderer : public Component {
 public:
  MeshHandle mesh;
  std::vector<MaterialHandle> sharedMaterials;
  bool castShadows = true;

  ~MeshRenderer() override;

  MaterialHandle sharedMaterial() const;
  // Shares the material: edits to it show on every renderer that shares it.
  void sharedMaterial(MaterialHandle value);
  // This renderer's own copy of its first material, made on first use; edits show here only.
  MaterialHandle material();
  // The materials with the first one made private (as material()).
  const std::vector<MaterialHandle>& materials();
  void materials(std::vector<MaterialHandle> value);

  void awake() override;
  void onDestroy() override;

  DrawItemHandle drawItem() const { return item_; }

 private:
  friend class RenderSystem;
  void syncTo(Renderer& renderer);
  void release();

  DrawItemHandle item_;
  MaterialHandle ownCopy_;         // the private copy material() handed out, if still in slot 0
  std::uint64_t syncedWorld_ = 0;  // the transform's world version the draw item holds
};

}  // namespace lh
