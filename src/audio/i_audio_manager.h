// IAudioManager: sounds and music by key or by clip, and the player's four audio settings. The
// game reaches it through AudioManager::Instance().
#pragma once

#include <functional>
#include <string>

#include "platform/audio/audio_clip.h"

namespace ak {

class IAudioManager {
 public:
  using Action = std::function<void()>;

  virtual ~IAudioManager() = default;

  // The short forms play at volume 1, once, not ducked. onSuccess, when set, runs once the
  // clip's length of game time has passed (a dropped sound never calls it).
  virtual void PlaySound(const std::string& key) = 0;
  virtual void PlaySound(const std::string& key, Action onSuccess) = 0;
  virtual void PlaySound(AudioClipPtr audioClip) = 0;
  virtual void PlaySound(AudioClipPtr audioClip, Action onSuccess) = 0;
  virtual void PlaySound(AudioClipPtr audioClip, float volume, bool loop) = 0;
  virtual void PlaySound(AudioClipPtr audioClip, float volume, bool loop, float duckValue,
                         Action onSuccess) = 0;
  virtual void StopSound(const std::string& key) = 0;
  virtual void StopSound(AudioClipPtr audioClip) = 0;

  virtual void PlayMusic(const std::string& key) = 0;
  virtual void PlayMusic(AudioClipPtr audioClip) = 0;
  virtual void PlayMusic(AudioClipPtr audioClip, float volume, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseMusic() = 0;
  virtual void UnPauseMusic() = 0;

  // Stored settings; writing one applies it at once.
  virtual float SoundVolume() const = 0;
  virtual void SetSoundVolume(float volume) = 0;
  virtual float MusicVolume() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual bool SoundOff() const = 0;
  virtual void SetSoundOff(bool off) = 0;
  virtual bool MusicOff() const = 0;
  virtual void SetMusicOff(bool off) = 0;
};

}  // namespace ak
