#pragma once
// Joins the scene to the renderer: every frame (the Engine's render phase) it copies the world
// pose, layer and shown state of each MeshRenderer, Camera and Light into the renderer's
// descriptions, then renders the frame. Components find the system through current(); without
// one they are plain data and draw nothing.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

namespace lh {

class MeshRenderer;
class Camera;
class Light;
class ComponentRegistry;

class RenderSystem final : public EngineSystem {
 public:
  // drawableSize gives the window's pixels each frame (a fixed size when headless). The system
  // becomes current() and registers itself with the Engine; the window swaps after the frame.
  RenderSystem(Renderer& renderer, std::function<glm::ivec2()> drawableSize);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem* current();
  // The current system's renderer, or null without a render system.
  static Renderer* currentRenderer();
  Renderer& renderer() { return renderer_; }

  // Copies every component's state into the renderer (render() does it first).
  void sync();
  void render() override;
  // Private material copies live as long as the scene that made them.
  void sceneUnloading(Scene&) override;

  // A private copy of a material, freed when the scene unloads.
  MaterialHandle makePrivateCopy(MaterialHandle source);

 private:
  friend class MeshRenderer;
  friend class Camera;
  friend class Light;
  template <class T>
  static void enlist(std::vector<Ref<T>>& list, T* component) {
    if (std::find(list.begin(), list.end(), component) == list.end()) list.emplace_back(component);
  }
  // Also forgets entries whose component is gone.
  template <class T>
  static void delist(std::vector<Ref<T>>& list, T* component) {
    std::erase_if(list, [component](const Ref<T>& entry) { return !entry || entry == component; });
  }

  Renderer& renderer_;
  std::function<glm::ivec2()> drawableSize_;
  // The enabled components, each leaving its list when disabled.
  std::vector<Ref<MeshRenderer>> meshRenderers_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Light>> lights_;
  std::vector<MaterialHandle> privateMaterials_;
};

// Makes MeshRenderer, Camera, Light, PostEffects and FogSettings known to loading and copying.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace lh
