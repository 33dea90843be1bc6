#pragma once
// The scene's distance fog as content sets it: linear fog from `fogStart` to `fogEnd` metres in
// the sky's fog colour. Applied when the component wakes; later changes go straight to the
// renderer's scene settings (the weather turns the end distance).
#include "platform/core/Component.h"

namespace lh {

class FogSettings : public Component {
 public:
  bool fog = true;
  float fogStart = 50.0f;
  float fogEnd = 400.0f;

  void awake() override;
  void onDestroy() override;
};

}  // namespace lh
