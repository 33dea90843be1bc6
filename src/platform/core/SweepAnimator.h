#pragma once
// Swings its object to and fro about a local axis, like a wiper arm: each stroke goes from the
// rest pose out by `angle` degrees and back, easing at both ends, in `strokeSeconds` of game time
// at speed 1. Listeners hear the start and the end of each stroke; a stroke that ends with the
// object hidden (a listener may hide it) is the last, and showing the object starts a new one.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace lh {

class SweepAnimator : public Component {
 public:
  glm::vec3 axis{0.0f, 0.0f, 1.0f};  // local axis of the swing
  float angle = 90.0f;               // degrees out from the rest pose (the sign picks the side)
  float strokeSeconds = 1.2f;        // one stroke out and back at speed 1
  float speed = 1.0f;                // playback rate; 0 holds the arm where it is

  // Called at the start and at the end of every stroke (not copied with the component).
  std::function<void()> onStrokeStart;
  std::function<void()> onStrokeEnd;

  // Where in the stroke the arm is, 0 (leaving rest) to 1 (back at rest).
  float phase() const { return phase_; }
  // Degrees the arm stands out from its rest pose now.
  float currentAngle() const;

  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  void pose();

  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
  float phase_ = 0.0f;
  bool strokeBegun_ = false;
};

}  // namespace lh
