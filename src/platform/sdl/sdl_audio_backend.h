// SdlAudioBackend: the engine's voices on SDL2_mixer. Each voice gets a mixer channel of its own
// for as long as it exists (sound voices and the music voice alike), its gain becomes the
// channel's volume, and clips are decoded from their files once and kept. A clip without a file,
// or one that cannot be read (logged once), leaves its voice silent; the engine's clock goes on
// regardless.
//
// Opening a device can take a while (a sound server that is slow to answer), so OpenAsync does
// it off the main thread; the game starts on the silent backend and hands over once it is ready.
// With no sound device at all the game simply stays silent. The desktop build loads SDL2_mixer
// there too, once an audio driver is up (it is not linked). Main thread, except OpenAsync's work.
#pragma once

#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace ak {

class SdlAudioBackend final : public IAudioBackend {
 public:
  // Starts the audio subsystem and opens the mixer; null, with `*why` set, when there is no
  // device. Call it where nothing else is starting SDL subsystems at the same time.
  static std::shared_ptr<SdlAudioBackend> Open(std::string* why);
  // Runs Open on a thread of its own; the future holds null when no device opened (logged).
  static std::future<std::shared_ptr<SdlAudioBackend>> OpenAsync();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Play(AudioVoiceId voice, const AudioClip& clip, bool loop, float gain) override;
  void Stop(AudioVoiceId voice) override;
  void Pause(AudioVoiceId voice) override;
  void Resume(AudioVoiceId voice) override;
  void SetGain(AudioVoiceId voice, float gain) override;
  // A mixer channel plays a chunk a fixed number of times once started, so a change of the loop
  // flag applies from the voice's next Play. The engine sets the flag before it plays.
  void SetLoop(AudioVoiceId voice, bool loop) override;
  void Release(AudioVoiceId voice) override;
  void StopAll() override;

  // The voice's channel, or -1 while it has none.
  int ChannelOf(AudioVoiceId voice) const;
  int channelCount() const { return _allocated; }

 private:
  SdlAudioBackend() = default;
  int Channel(AudioVoiceId voice);  // allocates one when the voice has none
  Mix_Chunk* Chunk(const AudioClip& clip);

  std::map<AudioVoiceId, int> _channels;
  std::vector<int> _free;
  int _allocated = 0;
  std::map<std::string, Mix_Chunk*> _chunks;  // by file path
  std::set<std::string> _unreadable;          // logged once, never retried
};

}  // namespace ak
