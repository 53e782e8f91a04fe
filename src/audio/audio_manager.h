// AudioManager: the game's sounds and music. Ten sound voices (so at most ten sounds at once) and
// one music voice over a mixer with sound, music and duck-sound groups; the player's settings —
// sound and music volume, sound off, music off — live in the preference store and are read from
// it on every use, never cached. A persistent scene component: the first manager created becomes
// the instance and survives scene loads; a later one stays a plain object of its scene.
//
// Sounds play in real time whatever the time scale; the optional completion callback of a sound
// waits the clip's length of game time. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_config.h"
#include "audio/audio_key.h"
#include "audio/i_audio_manager.h"
#include "foundation/mono_persistent.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/routine.h"

namespace ak {

class AudioManager : public MonoPersistent<AudioManager>, public IAudioManager {
 public:
  // Preference keys.
  static constexpr const char SoundVolumeKey[] = "SoundVolumeKey";
  static constexpr const char MusicVolumeKey[] = "MusicVolumeKey";
  static constexpr const char SoundOffKey[] = "SoundOffKey";
  static constexpr const char MusicOffKey[] = "MusicOffKey";

  using SoundVoices = std::array<std::shared_ptr<AudioSource>, AudioConfig::MaxConcurrentSound>;

  AudioManager();

  // The manager, or null before one has awoken (and once it has been destroyed).
  static IAudioManager* Instance();

  // Content, set by the scene's builder before the manager awakes. With no mixer the default
  // set-up (default_audio_mixer.h) provides the mixer and all three groups.
  std::shared_ptr<AudioMixer> mixer;
  std::shared_ptr<AudioMixerGroup> soundMixerGroup;
  std::shared_ptr<AudioMixerGroup> musicMixerGroup;
  std::shared_ptr<AudioMixerGroup> duckSoundMixerGroup;
  std::vector<AudioKey> SoundList;
  std::vector<AudioKey> MusicList;

  void PlaySound(const std::string& key) override;
  void PlaySound(const std::string& key, Action onSuccess) override;
  void PlaySound(AudioClipPtr audioClip) override;
  void PlaySound(AudioClipPtr audioClip, Action onSuccess) override;
  void PlaySound(AudioClipPtr audioClip, float volume, bool loop) override;
  void PlaySound(AudioClipPtr audioClip, float volume, bool loop, float duckValue,
                 Action onSuccess) override;
  void StopSound(const std::string& key) override;
  void StopSound(AudioClipPtr audioClip) override;

  void PlayMusic(const std::string& key) override;
  void PlayMusic(AudioClipPtr audioClip) override;
  void PlayMusic(AudioClipPtr audioClip, float volume, bool loop) override;
  void StopMusic() override;
  void PauseMusic() override;
  void UnPauseMusic() override;

  float SoundVolume() const override;
  void SetSoundVolume(float volume) override;
  float MusicVolume() const override;
  void SetMusicVolume(float volume) override;
  bool SoundOff() const override;
  void SetSoundOff(bool off) override;
  bool MusicOff() const override;
  void SetMusicOff(bool off) override;

  // Apply the stored settings to the mixer and the voices.
  void UpdateSoundVolume();
  void UpdateMusicVolume();
  void UpdateSoundOff();
  void UpdateMusicOff();

  const SoundVoices& soundAudioSources() const { return _soundAudioSources; }
  const std::shared_ptr<AudioSource>& musicAudioSource() const { return _musicAudioSource; }

 protected:
  void OnAwake() override;
  void Start() override;
  // Restores the music once the last ducked sound has ended.
  void Update() override;
  void OnRelease() override;

 private:
  // Sets mixer parameter `key` to the volume clamped to [0, 1], in decibels.
  void SetVolume(const char* key, float volume);
  void PlayOnMusicVoice(AudioClipPtr audioClip, float volume, bool loop);
  // The clip of the first row whose key is exactly `key`, or null.
  static AudioClipPtr FindClip(const std::vector<AudioKey>& table, const std::string& key);
  static Routine CallAfter(float seconds, Action onSuccess);

  // Made with the manager, so no call ever meets a missing voice; routed when it awakes.
  SoundVoices _soundAudioSources;
  std::shared_ptr<AudioSource> _musicAudioSource;
  bool _ducking = false;  // the music is lowered for a ducked sound
};

}  // namespace ak
