/*
 * Plays sounds on a fixed set of voices and music on one voice of its own, with the voices routed
 * through mixer groups. The sound overloads end in the one that picks an idle voice; the music
 * ones end in PlayOnMusicVoice. Volume settings go to the mixer, while the off switches act on the
 * voices, so muting leaves the saved volume alone. A ducked sound lowers the music through a mixer
 * parameter, and Update restores it once no such sound is playing.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <utility>

#include "audio/audio_util.h"
#include "audio/default_audio_mixer.h"
#include "foundation/action_util.h"
#include "foundation/player_setting.h"
#include "platform/system/log.h"

namespace ak {

// The voices are made here because OnAwake already routes them.
AudioManager::AudioManager() {
  for (auto& voice : _soundAudioSources) voice = AudioSource::Create();
  _musicAudioSource = AudioSource::Create();
}

IAudioManager* AudioManager::Instance() {
  return MonoPersistent<AudioManager>::Instance();
}

void AudioManager::OnAwake() {
  // Without a mixer the default one is used, and a group that was set beforehand is kept. With a
  // mixer, missing groups are reported but not filled in, as the defaults belong to a different
  // mixer.
  if (!mixer) {
    DefaultAudioMixer defaults = DefaultAudioMixer::Create();
    mixer = defaults.mixer;
    if (!soundMixerGroup) soundMixerGroup = defaults.sound;
    if (!musicMixerGroup) musicMixerGroup = defaults.music;
    if (!duckSoundMixerGroup) duckSoundMixerGroup = defaults.duckSound;
  } else if (!soundMixerGroup || !musicMixerGroup || !duckSoundMixerGroup) {
    Log::Error(
        "AudioManager: a mixer is set but not all of soundMixerGroup, musicMixerGroup and "
        "duckSoundMixerGroup; voices without a group play straight to the output.");
  }
  for (auto& voice : _soundAudioSources) voice->SetOutputAudioMixerGroup(soundMixerGroup);
  _musicAudioSource->SetOutputAudioMixerGroup(musicMixerGroup);
}

// Brings the mixer and the voices in line with the stored settings.
void AudioManager::Start() {
  UpdateSoundVolume();
  UpdateMusicVolume();
  UpdateSoundOff();
  UpdateMusicOff();
}

void AudioManager::Update() {
  // Skips the search through the voices on frames where nothing is ducked.
  if (!_ducking) return;
  bool ducked =
      std::any_of(_soundAudioSources.begin(), _soundAudioSources.end(), [&](const auto& v) {
        // The group marks a ducked sound: a voice reused for a plain sound is routed back to the
        // sound group and so no longer counts.
        return v->isPlaying() && v->outputAudioMixerGroup() == duckSoundMixerGroup;
      });
  if (ducked) return;
  _ducking = false;
  if (mixer) mixer->SetFloat(DefaultAudioMixer::DuckValue, 0.0f);
}

void AudioManager::OnRelease() {
  // The voices die with the component's memory at the end of the frame; fall silent now.
  for (auto& voice : _soundAudioSources) voice->Stop();
  _musicAudioSource->Stop();
}

// --- sounds ---

void AudioManager::PlaySound(const std::string& key) {
  PlaySound(key, nullptr);
}

void AudioManager::PlaySound(const std::string& key, Action onSuccess) {
  AudioClipPtr clip = FindClip(SoundList, key);
  if (!clip) {
    // onSuccess isn't called for an unknown key.
    Log::Error("Sound not found: " + key);
    return;
  }
  PlaySound(std::move(clip), 1.0f, false, 0.0f, std::move(onSuccess));
}

void AudioManager::PlaySound(AudioClipPtr audioClip) {
  PlaySound(std::move(audioClip), 1.0f, false, 0.0f, nullptr);
}

void AudioManager::PlaySound(AudioClipPtr audioClip, Action onSuccess) {
  PlaySound(std::move(audioClip), 1.0f, false, 0.0f, std::move(onSuccess));
}

void AudioManager::PlaySound(AudioClipPtr audioClip, float volume, bool loop) {
  PlaySound(std::move(audioClip), volume, loop, 0.0f, nullptr);
}

// A null clip or a lack of idle voices returns early, and then onSuccess never runs. A duckValue
// of 0 or less means no ducking.
void AudioManager::PlaySound(AudioClipPtr audioClip, float volume, bool loop, float duckValue,
                             Action onSuccess) {
  if (!audioClip) return;
  auto free = std::find_if(_soundAudioSources.begin(), _soundAudioSources.end(),
                           [](const auto& voice) { return !voice->isPlaying(); });
  // Every voice busy: the sound is dropped, as a crowded battle would drown it anyway.
  if (free == _soundAudioSources.end()) return;
  AudioSource& voice = **free;

  // Copied, not moved, because the clip's length is still needed below.
  voice.SetClip(audioClip);
  // With sound off the clip still plays, silently: it takes up a voice and its onSuccess still
  // comes.
  voice.SetVolume(SoundOff() ? 0.0f : volume);
  voice.SetLoop(loop);
  // Routed before it starts, so a playing backend never hears it at the previous group's level.
  // A voice keeps no routing from an earlier ducked sound.
  if (duckValue > 0) {
    voice.SetOutputAudioMixerGroup(duckSoundMixerGroup);
    // The music is what gives way; Update brings it back once no ducked sound plays.
    if (mixer) mixer->SetFloat(DefaultAudioMixer::DuckValue, AudioUtil::DuckToDb(duckValue));
    _ducking = true;
  } else {
    voice.SetOutputAudioMixerGroup(soundMixerGroup);
  }
  voice.Play();

  // Timed by the clip's length and not by the voice, so StopSound doesn't cancel the callback, and
  // a looping sound triggers it once, after one clip length.
  if (onSuccess) StartRoutine(CallAfter(audioClip->length, std::move(onSuccess)));
}

void AudioManager::StopSound(const std::string& key) {
  // A key missing from the table is ignored without a message.
  if (AudioClipPtr clip = FindClip(SoundList, key)) StopSound(std::move(clip));
}

void AudioManager::StopSound(AudioClipPtr audioClip) {
  if (!audioClip) return;
  // Goes through all voices, since the same clip may be playing on several at once.
  for (auto& voice : _soundAudioSources)
    if (voice->isPlaying() && voice->clip() == audioClip) voice->Stop();
}

// --- music ---

void AudioManager::PlayMusic(const std::string& key) {
  AudioClipPtr clip = FindClip(MusicList, key);
  if (!clip) {
    Log::Error("Music not found: " + key);
    return;
  }
  // The track already on the voice, playing or paused, goes on undisturbed.
  if (_musicAudioSource->clip() == clip) return;
  StopMusic();
  PlayOnMusicVoice(std::move(clip), 1.0f, true);
}

// Unlike the overload that takes a key, this restarts a clip that is already on the voice.
void AudioManager::PlayMusic(AudioClipPtr audioClip) {
  StopMusic();
  PlayOnMusicVoice(std::move(audioClip), 1.0f, true);
}

void AudioManager::PlayMusic(AudioClipPtr audioClip, float volume, bool loop) {
  StopMusic();
  PlayOnMusicVoice(std::move(audioClip), volume, loop);
}

void AudioManager::StopMusic() {
  _musicAudioSource->Stop();
  // Clearing the clip lets PlayMusic start the same key again after a stop; otherwise it would
  // find the clip still on the voice and return.
  _musicAudioSource->SetClip(nullptr);
}

void AudioManager::PauseMusic() {
  _musicAudioSource->Pause();
}

void AudioManager::UnPauseMusic() {
  _musicAudioSource->UnPause();
}

void AudioManager::PlayOnMusicVoice(AudioClipPtr audioClip, float volume, bool loop) {
  _musicAudioSource->SetClip(std::move(audioClip));
  // Music that is switched off still runs at volume 0, so switching it on makes the current track
  // audible without a restart.
  _musicAudioSource->SetVolume(MusicOff() ? 0.0f : volume);
  _musicAudioSource->SetLoop(loop);
  _musicAudioSource->Play();
}

// --- settings ---

float AudioManager::SoundVolume() const {
  return PlayerSetting::GetFloat(SoundVolumeKey, 1.0f);
}

void AudioManager::SetSoundVolume(float volume) {
  // Clamped before it is stored, so 1.4 is saved as 1.
  PlayerSetting::SetFloat(SoundVolumeKey, std::clamp(volume, 0.0f, 1.0f));
  UpdateSoundVolume();
}

float AudioManager::MusicVolume() const {
  return PlayerSetting::GetFloat(MusicVolumeKey, 1.0f);
}

void AudioManager::SetMusicVolume(float volume) {
  PlayerSetting::SetFloat(MusicVolumeKey, std::clamp(volume, 0.0f, 1.0f));
  UpdateMusicVolume();
}

bool AudioManager::SoundOff() const {
  // The key's presence is the setting and its value isn't read. Switching sound on must therefore
  // delete the key, because a stored 0 would still count as off. Music works the same way.
  return PlayerSetting::HasKey(SoundOffKey);
}

void AudioManager::SetSoundOff(bool off) {
  if (off) {
    PlayerSetting::SetInt(SoundOffKey, 1);
  } else {
    PlayerSetting::DeleteKey(SoundOffKey);
  }
  UpdateSoundOff();
}

bool AudioManager::MusicOff() const {
  return PlayerSetting::HasKey(MusicOffKey);
}

void AudioManager::SetMusicOff(bool off) {
  if (off) {
    PlayerSetting::SetInt(MusicOffKey, 1);
  } else {
    PlayerSetting::DeleteKey(MusicOffKey);
  }
  UpdateMusicOff();
}

void AudioManager::UpdateSoundVolume() {
  SetVolume(DefaultAudioMixer::SoundVolume, SoundVolume());
}

void AudioManager::UpdateMusicVolume() {
  SetVolume(DefaultAudioMixer::MusicVolume, MusicVolume());
}

void AudioManager::UpdateSoundOff() {
  // Overrides the volume a playing sound was started with: switching sound on means full volume.
  float volume = SoundOff() ? 0.0f : 1.0f;
  for (auto& voice : _soundAudioSources) voice->SetVolume(volume);
}

void AudioManager::UpdateMusicOff() {
  // Replaces the volume given to PlayMusic: a track started at 0.5 is at 1 after music is switched
  // off and on.
  _musicAudioSource->SetVolume(MusicOff() ? 0.0f : 1.0f);
}

void AudioManager::SetVolume(const char* key, float volume) {
  // Clamped again because the value comes from the stored settings, which may hold something
  // SetSoundVolume or SetMusicVolume didn't write.
  if (mixer) mixer->SetFloat(key, AudioUtil::VolumeToDb(std::clamp(volume, 0.0f, 1.0f)));
}

// --- helpers ---

AudioClipPtr AudioManager::FindClip(const std::vector<AudioKey>& table, const std::string& key) {
  // The first row with the key wins if it occurs twice. A row whose clip is null looks the same to
  // the callers as a missing key.
  for (const AudioKey& row : table)
    if (row.Key == key) return row.AudioClip;
  return nullptr;
}

// Both parameters are taken by value, so the coroutine holds its own copies while it waits; a
// reference could outlive the PlaySound call it came from.
Routine AudioManager::CallAfter(float seconds, Action onSuccess) {
  co_await WaitSeconds(seconds);
  ActionUtil::Execute(onSuccess);
}

}  // namespace ak
