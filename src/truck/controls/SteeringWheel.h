#pragma once
// The on-screen steering wheel of the wheel scheme, at "UI/Controls/SteeeringWheel/Steering
// Wheel". The player turns it by dragging around its centre; let go, it turns back to straight.
// On the desktop the steering keys turn it as a held finger would.
#include "platform/core/Component.h"
#include "platform/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace lh::truck {

class SteeringWheel : public lh::Component, public lh::PointerHandler {
 public:
  float maximumSteeringAngle = 270;  // degrees either way at full lock
  float wheelReleasedSpeed = 400;    // degrees per second back to straight when let go
  float orgMaxAngle = 0;             // the maximum as set up in the scene
  float wheelAngle = 0;              // degrees, positive clockwise (to the right)
  float screenSize = 1;              // pointer positions are multiplied by it

  // Steering from -1 (full left) to 1 (full right).
  float GetClampedValue() const;
  // Full lock from the saved sensitivity (higher: less turning for full lock) and the pointer
  // scale from the saved resolution.
  void SetChanges();

  // Whether a finger holds the wheel now.
  bool isHeld() const { return heldBy_ >= 0; }
  // Desktop keys: -1 turns left, 1 right, 0 leaves the wheel to return.
  void keyboardTurn(int direction) { keyTurn_ = direction; }

  unsigned pointerEvents() const override;
  void onPointerDown(const lh::PointerEvent& event) override;
  void onPointerUp(const lh::PointerEvent& event) override;
  void onDrag(const lh::PointerEvent& event) override;

  void awake() override;
  void update() override;
  void onDisable() override;

 private:
  void rememberSetUp();
  // Centre of the wheel on the screen, in the pointer's scaled pixels.
  glm::vec2 centre() const;
  void turnTo(float angle);

  bool setUpTaken_ = false;
  int heldBy_ = -1;
  glm::vec2 lastPointer_{0.0f};
  int keyTurn_ = 0;
};

}  // namespace lh::truck
