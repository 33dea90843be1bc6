/*
 * Passes the static volume and pause calls to whichever sound system is current. Each listener
 * instead keeps the system it joined when enabled, so it later leaves that same one even if
 * another has become current since.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace lh {

float AudioListener::volume() { return AudioSystem::current().engine().masterVolume(); }
void AudioListener::volume(float value) { AudioSystem::current().engine().setMasterVolume(value); }
bool AudioListener::pause() { return AudioSystem::current().engine().paused(); }
void AudioListener::pause(bool value) { AudioSystem::current().engine().setPaused(value); }

void AudioListener::onEnable() {
  system_ = &AudioSystem::current();
  system_->add(*this);
}

void AudioListener::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

void AudioListener::onApplicationPause(bool paused) {
  if (system_) system_->engine().setPaused(paused);
}

}  // namespace lh
