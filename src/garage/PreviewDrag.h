#pragma once
// The customisation preview's picture "UI/SettingsPanel/Garage/Custom/Preview": one finger (or
// the mouse) dragged on it turns the preview camera around the truck, two fingers spread or
// brought together move it closer or away, and the mouse wheel zooms while the panel shows.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <map>

namespace lh::garage {

class PreviewCamera;

class PreviewDrag : public lh::Component, public lh::PointerHandler {
 public:
  lh::Ref<PreviewCamera> orbit;  // "Assets/TruckDetail/Camera" when left empty
  float metresPerPinchPixel = 0.03f;

  unsigned pointerEvents() const override { return lh::kPointerDrag | lh::kPointerDragAtOnce; }
  void onBeginDrag(const lh::PointerEvent& event) override;
  void onDrag(const lh::PointerEvent& event) override;
  void onEndDrag(const lh::PointerEvent& event) override;

  void update() override;
  void onDisable() override;

 private:
  PreviewCamera* camera();
  std::map<int, glm::vec2> fingers_;  // pointers on the picture, by id
};

}  // namespace lh::garage
