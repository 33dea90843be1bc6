/*
 * Freezes and silences a scene between hold and release, keeping the earlier time scale and a list
 * of the sources it muted itself.
 */
#include "ads/ClipPause.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace lh::ads {

namespace {

void setMuted(lh::AudioSource& source, bool muted) {
  source.mute = muted;
  source.sync();  // heard at once, not only from the next frame
}

}  // namespace

void ClipPause::hold(lh::Scene& scene) {
  // Without this a second hold would save the 0 set below as the scale to return to, and release
  // would leave the game frozen.
  if (holding_) return;
  holding_ = true;
  timeScale_ = lh::Time::timeScale();
  lh::Time::timeScale(0);
  for (lh::AudioSource* source : scene.findObjectsOfType<lh::AudioSource>(true)) {
    if (source->mute) continue;
    setMuted(*source, true);
    muted_.emplace_back(source);
  }
}

void ClipPause::release() {
  if (!holding_) return;
  holding_ = false;
  if (lh::Time::timeScale() == 0) lh::Time::timeScale(timeScale_);
  for (const lh::Ref<lh::AudioSource>& source : muted_) {
    if (source) setMuted(*source.get(), false);
  }
  muted_.clear();
}

}  // namespace lh::ads
