// A listening check through the real device path: plays an engine start, a rev-up from idle
// to 2000 rpm under load, a horn blast and an air-brake hiss through AudioEngine on OpenAL, in
// real time. Pointed at OpenAL Soft's wave-file output it leaves a WAV of what a player hears:
//   printf '[general]\ndrivers=wave\n[wave]\nfile=/tmp/drive.wav\n' > /tmp/alsoft.conf
//   ALSOFT_CONF=/tmp/alsoft.conf ALSOFT_DRIVERS=wave audio_render_drive
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/EngineSound.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Engine {
  lh::VoiceId idle, loaded;
};

void setEngine(lh::AudioEngine& audio, const Engine& engine, float rpm, float load) {
  lh::EngineSoundMix mix = lh::engineSoundMix(rpm, load);
  audio.setPitch(engine.idle, mix.idlePitch);
  audio.setVolume(engine.idle, mix.idleVolume);
  audio.setPitch(engine.loaded, mix.loadPitch);
  audio.setVolume(engine.loaded, mix.loadVolume);
}

void frame(lh::AudioEngine& audio) {
  audio.update(kFrame);
  std::this_thread::sleep_for(std::chrono::microseconds(int(kFrame * 1e6f)));
}

}  // namespace

int main() {
  lh::ClipLibrary clips;
  clips.makeAll();  // before the device opens, so the recording starts with the sound
  lh::AudioEngineOptions options;
  options.backend = lh::AudioBackendChoice::OpenAl;
  options.honourEnvironment = false;
  lh::AudioEngine audio(options);
  std::printf("backend: %s\n", std::string(audio.backendName()).c_str());

  audio.playOneShot(clips.get("EngineStart"), {});
  for (float t = 0; t < 1.9f; t += kFrame) frame(audio);

  Engine engine{audio.createVoice(), audio.createVoice()};
  for (lh::VoiceId v : {engine.idle, engine.loaded}) {
    audio.setLoop(v, true);
    audio.setClip(v, clips.get(v == engine.idle ? "EngineIdle" : "EngineLoad"));
  }
  setEngine(audio, engine, 600.0f, 0.0f);
  audio.play(engine.idle);
  audio.play(engine.loaded);
  for (float t = 0; t < 1.5f; t += kFrame) frame(audio);
  audio.playOneShot(clips.get("AirBrake1"), {});  // brakes released at the first gas press
  for (float t = 0; t < 4.0f; t += kFrame) {      // pull away: revolutions climb under load
    setEngine(audio, engine, 600.0f + 1400.0f * (t / 4.0f), 1.0f);
    frame(audio);
  }
  for (float t = 0; t < 1.0f; t += kFrame) {  // off the throttle
    setEngine(audio, engine, 2000.0f - 900.0f * t, 0.0f);
    frame(audio);
  }
  lh::VoiceId horn = audio.playOneShot(clips.get("Horn"), {});
  for (float t = 0; t < 1.2f; t += kFrame) frame(audio);
  audio.stop(horn);
  for (float t = 0; t < 1.0f; t += kFrame) {
    setEngine(audio, engine, 1100.0f - 500.0f * t, 0.0f);
    frame(audio);
  }
  return 0;
}
