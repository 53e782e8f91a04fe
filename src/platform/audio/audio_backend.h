// IAudioBackend: what the engine asks of whatever actually makes the sound. The engine keeps
// every voice's state and clock itself (audio_source.h) and tells the backend only what changes:
// a voice starts a clip, stops, pauses, resumes, or its gain or loop flag changes. The gain is
// final: the voice's volume times the faders of its output groups.
//
// HeadlessAudioBackend (silent, records what was asked) is the default; the SDL backend
// implements the same calls over SDL2_mixer channels. Main thread only.
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace ak {

using AudioVoiceId = uint64_t;

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;

  // The voice starts `clip` from its beginning, replacing whatever it played before.
  virtual void Play(AudioVoiceId voice, const AudioClip& clip, bool loop, float gain) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;
  virtual void Pause(AudioVoiceId voice) = 0;
  virtual void Resume(AudioVoiceId voice) = 0;
  virtual void SetGain(AudioVoiceId voice, float gain) = 0;
  virtual void SetLoop(AudioVoiceId voice, bool loop) = 0;
  // The voice is gone; its id is never used again.
  virtual void Release(AudioVoiceId voice) = 0;
  // Silences every voice at once (engine shutdown, a backend being replaced).
  virtual void StopAll() = 0;
};

}  // namespace ak
