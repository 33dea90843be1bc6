/*
 * Keeps a chain of sound systems: newest points at the current one, and each system remembers the
 * one before it. Components join the current system and are held by Refs, which are tested before
 * use because they can be empty. Each render syncs the sources, places the ear and only then
 * updates the engine, so the update works with this frame's settings and positions.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace lh {
namespace {

AudioSystem*& newest() {
  static AudioSystem* system = nullptr;
  return system;
}

AudioEngineOptions withBackend(AudioBackendChoice backend) {
  AudioEngineOptions options;
  options.backend = backend;
  return options;
}

}  // namespace

AudioSystem::AudioSystem(AudioEngineOptions options) : engine_(options) {
  previous_ = newest();
  newest() = this;
  Engine::instance().addSystem(*this);
}

AudioSystem::AudioSystem(AudioBackendChoice backend) : AudioSystem(withBackend(backend)) {}

AudioSystem::~AudioSystem() {
  Engine::instance().removeSystem(*this);
  // Components may outlive the system (a scene torn down at exit); they must not call back.
  for (Ref<AudioSource>& source : sources_) {
    if (source) source->detachFromSystem();
  }
  for (Ref<AudioListener>& listener : listeners_) {
    if (listener) listener->detachFromSystem();
  }
  if (newest() == this) newest() = previous_;
}

AudioSystem& AudioSystem::current() {
  if (newest() == nullptr) {
    // Made once and never freed: sources may still be torn down after static destructors run.
    static AudioSystem* silent = new AudioSystem(AudioBackendChoice::Null);
    newest() = silent;
  }
  Engine::instance().addSystem(*newest());  // Engine::reset() drops systems; no-op otherwise
  return *newest();
}

void AudioSystem::render() {
  for (Ref<AudioSource>& source : sources_) {
    if (source) source->sync();
  }
  // With no live listener the ear stays where it was last placed.
  if (AudioListener* ear = listener()) {
    const Transform& t = ear->transform();
    engine_.setListener(t.position(), t.forward(), t.up());
  }
  // One-shots freed here leave stale handles in their sources, which drop them at the next sync.
  engine_.update(Time::unscaledDeltaTime());
}

AudioListener* AudioSystem::listener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (*it) return it->get();
  }
  return nullptr;
}

void AudioSystem::add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.emplace_back(&source);
  }
}

void AudioSystem::remove(AudioSource& source) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s == &source; });
}

void AudioSystem::add(AudioListener& listener) {
  // Removing first puts a listener that is added again at the back, where the search for the ear
  // starts. With A and then B enabled, B is the ear; when B leaves, A takes over.
  remove(listener);
  listeners_.emplace_back(&listener);
}

void AudioSystem::remove(AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l == &listener; });
}

}  // namespace lh
