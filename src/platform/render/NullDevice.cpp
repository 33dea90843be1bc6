/*
 * Implements the render device with empty bodies, so a Renderer can be given a device without a
 * window or GL context. Both read calls return false and leave the image untouched, so a caller
 * must check the result before using the picture.
 */
#include "platform/render/RenderDevice.h"

namespace lh {

namespace {

class NullDevice final : public RenderDevice {
 public:
  bool drawsPixels() const override { return false; }
  void uploadMesh(std::uint32_t, const MeshData&) override {}
  void releaseMesh(std::uint32_t) override {}
  void uploadTexture(std::uint32_t, const TextureDesc&, const std::uint8_t*) override {}
  void releaseTexture(std::uint32_t) override {}
  void beginFrame(const FrameSetup&) override {}
  void renderView(const ViewPacket&) override {}
  void endFrame(const PostEffectsDesc&, const UiDrawList&) override {}
  bool readFrame(Image&) override { return false; }
  bool readTexture(std::uint32_t, int, Image&) override { return false; }
};

}  // namespace

std::unique_ptr<RenderDevice> makeNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace lh
