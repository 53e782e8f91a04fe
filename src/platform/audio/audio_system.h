// AudioSystem: the engine system that owns the audio backend and runs the voices' clocks. At the
// start of every frame (the input phase) it advances each playing voice by the frame's real time,
// so sounds keep going while the time scale is 0; in the render phase it hands the backend any
// gain that a mixer parameter has changed since. Reached through
// Engine::Current().GetSystem<AudioSystem>(); main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine_system.h"

namespace ak {

class AudioSystem final : public EngineSystem {
 public:
  // Starts on the silent headless backend; the application installs a playing one.
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Use AudioSource::Create.
  std::shared_ptr<AudioSource> CreateSource();

  IAudioBackend& backend() { return *_backend; }
  // The silent backend when it is the one in use, else null.
  HeadlessAudioBackend* headless() { return _headless; }
  // Replaces the backend (null: a new headless one). The old one is silenced and voices that are
  // playing or paused start their clips again on the new one. Returns the old backend.
  std::shared_ptr<IAudioBackend> SetBackend(std::shared_ptr<IAudioBackend> backend);

  // Voices that still exist.
  size_t sourceCount() const;

  void OnInput() override;
  void OnRender() override;
  void OnShutdown() override;

 private:
  template <class F>
  void ForEachSource(F&& f);

  // Voices hold a weak reference to this, so they go quiet with the system.
  std::shared_ptr<AudioSystem*> _self;
  std::shared_ptr<IAudioBackend> _backend;
  HeadlessAudioBackend* _headless = nullptr;
  std::vector<std::weak_ptr<AudioSource>> _sources;  // creation order; expired ones are dropped
  AudioVoiceId _nextId = 0;
};

}  // namespace ak
