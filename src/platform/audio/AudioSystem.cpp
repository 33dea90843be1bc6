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
  for (AudioSource* source : sources_) source->detachFromSystem();
  for (AudioListener* listener : listeners_) listener->detachFromSystem();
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
  for (AudioSource* source : sources_) source->sync();
  if (AudioListener* ear = listener()) {
    const Transform& t = ear->transform();
    engine_.setListener(t.position(), t.forward(), t.up());
  }
  engine_.update(Time::unscaledDeltaTime());
}

void AudioSystem::add(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
  }
}

void AudioSystem::remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::add(AudioListener& listener) {
  std::erase(listeners_, &listener);
  listeners_.push_back(&listener);
}

void AudioSystem::remove(AudioListener& listener) { std::erase(listeners_, &listener); }

}  // namespace lh
