#pragma once
// Sound as an engine system: it owns the AudioEngine and the clip library, and once a frame (at
// render time, after cameras have moved in lateUpdate) it moves every playing source to its
// object, the listener to its camera, and advances the engine.
#include <memory>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace lh {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
 public:
  // Opens the sound (see AudioEngineOptions), joins the Engine's systems and becomes current.
  explicit AudioSystem(AudioEngineOptions options = {});
  // The same with a backend of the caller's choice.
  explicit AudioSystem(AudioBackendChoice backend);
  // Leaves the Engine; the system that was current before becomes current again (systems nest).
  ~AudioSystem() override;

  // The system sources use: the newest one alive, else a silent one made on first use, so that
  // headless runs and tests of game code need no setup. It is (re)joined to the Engine here.
  static AudioSystem& current();

  AudioEngine& engine() { return engine_; }
  ClipLibrary& clips() { return clips_; }

  void render() override;

  // Called by the components while they are live.
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void add(AudioListener& listener);
  void remove(AudioListener& listener);
  // The listener that places the ear: the last one enabled; nullptr when none is live.
  AudioListener* listener() const;

 private:
  AudioEngine engine_;
  ClipLibrary clips_;
  // The enabled components, each leaving its list when disabled.
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  AudioSystem* previous_ = nullptr;
};

}  // namespace lh
