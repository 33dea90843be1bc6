#pragma once
// Help for backing up to the job's trailer, on "UI/CouplingGuide": while the truck is near the
// trailer it waits to couple, a small panel "Panel" tells how far the fifth wheel is from the
// king pin and how far the truck is out of line, each figure green once it is good enough to
// couple, and the guide arrow above the truck points at the king pin.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace lh {
class Text;
class VehicleController;
}  // namespace lh

namespace lh::jobs {

class CouplingGuide : public lh::Component {
 public:
  float range = 25;               // metres from the king pin within which the guide shows
  lh::Ref<lh::GameObject> panel;  // "Panel"
  lh::Ref<lh::Text> text;         // "Panel/Text"

  // The guide's text for a fifth wheel `distance` metres from the king pin and `angle` degrees
  // out of line.
  static std::string guideText(float distance, float angle);

  void awake() override;
  void update() override;

 private:
  bool findRig();
  void show(bool shown);

  lh::Ref<lh::VehicleController> truck_;
  lh::Ref<lh::GameObject> trailer_;
  bool shown_ = false;
};

}  // namespace lh::jobs
