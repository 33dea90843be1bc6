#pragma once
// A device that draws nothing but keeps every packet it was handed, so tests can see what the
// renderer decided (what was culled, in which order, with which lights).
#include <memory>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace lh::test {

struct Recorded {
  std::vector<ViewPacket> views;
  std::vector<UiDrawList> uiFrames;
  int meshUploads = 0;
  int meshReleases = 0;
};

class RecordingDevice final : public RenderDevice {
 public:
  explicit RecordingDevice(std::shared_ptr<Recorded> record) : record_(std::move(record)) {}
  bool drawsPixels() const override { return false; }
  void uploadMesh(std::uint32_t, const MeshData&) override { ++record_->meshUploads; }
  void releaseMesh(std::uint32_t) override { ++record_->meshReleases; }
  void uploadTexture(std::uint32_t, const TextureDesc&, const std::uint8_t*) override {}
  void releaseTexture(std::uint32_t) override {}
  void beginFrame(const FrameSetup&) override {}
  void renderView(const ViewPacket& view) override { record_->views.push_back(view); }
  void endFrame(const PostEffectsDesc&, const UiDrawList& ui) override {
    record_->uiFrames.push_back(ui);
  }
  bool readFrame(Image&) override { return false; }
  bool readTexture(std::uint32_t, int, Image&) override { return false; }

 private:
  std::shared_ptr<Recorded> record_;
};

}  // namespace lh::test
