// HeadlessAudioBackend: the audio backend of the headless engine. It plays nothing; it keeps, per
// voice, what a real backend would be playing — clip, loop flag, gain, paused or not — so tests
// and the simulator can ask "what would be heard now". Every member of IAudioBackend is here.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace ak {

class HeadlessAudioBackend final : public IAudioBackend {
 public:
  struct Voice {
    AudioVoiceId id = 0;
    std::string clip;  // the clip last started; kept after it stops
    bool playing = false;
    bool paused = false;
    bool loop = false;
    float gain = 0;
    int plays = 0;  // how often the voice was started
  };

  void Play(AudioVoiceId voice, const AudioClip& clip, bool loop, float gain) override;
  void Stop(AudioVoiceId voice) override;
  void Pause(AudioVoiceId voice) override;
  void Resume(AudioVoiceId voice) override;
  void SetGain(AudioVoiceId voice, float gain) override;
  void SetLoop(AudioVoiceId voice, bool loop) override;
  void Release(AudioVoiceId voice) override;
  void StopAll() override;

  // The voice's record, or null for a voice never started or already released.
  const Voice* Find(AudioVoiceId voice) const;
  // Voices playing and not paused, in id order: what would be heard.
  std::vector<Voice> Audible() const;
  // How often `clip` was started on any voice since the backend was made.
  int PlayCount(std::string_view clip) const;

 private:
  std::map<AudioVoiceId, Voice> _voices;
  std::map<std::string, int, std::less<>> _playCounts;
};

}  // namespace ak
