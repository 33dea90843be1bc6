/*
 * Delays switching a wiper off until its stroke ends: off only sets a flag, and EndFrame, called
 * by the animator, acts on it.
 */
#include "weather/WiperAnim.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SweepAnimator.h"

namespace lh::weather {

void WiperAnim::awake() {
  if (auto* sweep = gameObject().getComponent<lh::SweepAnimator>()) {
    // Through a weak reference: the animator may outlive this component.
    sweep->onStrokeStart = [self = lh::Ref<WiperAnim>(this)] {
      if (self) self->StartFrame();
    };
    sweep->onStrokeEnd = [self = lh::Ref<WiperAnim>(this)] {
      if (self) self->EndFrame();
    };
  }
}

void WiperAnim::StartFrame() {}

void WiperAnim::EndFrame() {
  if (!setOff) return;
  gameObject().setActive(false);
  // Cleared so that one request counts for one stroke end only.
  setOff = false;
}

void WiperAnim::off() { setOff = true; }

}  // namespace lh::weather
